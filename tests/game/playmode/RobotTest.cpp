// The robot in play on a small stage, driven like a child would: the joystick walks it, a skill
// button plays the skill and the robot comes back to idle; the robot's set-up after creation.
#include "game/playmode/Robot.h"

#include "RobotSceneFixture.h"
#include "game/playmode/PlayModeMax.h"

namespace {

using robottest::RobotSceneTest;

class RobotTest : public RobotSceneTest {};

TEST_F(RobotTest, InitReadsTheModesSkillsIdleClipAndSpeeds) {
    Robot* robot = OpenStage(1);
    ASSERT_NE(robot, nullptr);
    ASSERT_EQ(robot->CharacterSkillDatas().size(), 5u);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(robot->CharacterSkillDatas()[k - 1].actionId, k);
        EXPECT_EQ(robot->CharacterSkillDatas()[k - 1].modeNum, 0);
    }
    EXPECT_EQ(robot->IdleAniamtionName(), "Armature|Max_Idle");
    EXPECT_EQ(robot->speed, 10);
    EXPECT_EQ(robot->playerInputMovement->moveSpeed, 20);
    EXPECT_FALSE(robot->navMeshAgent->enabled()) << "the agent works only while approaching";
    auto* max = dynamic_cast<PlayModeMax*>(robot);
    ASSERT_NE(max, nullptr);
    ASSERT_NE(max->eyeMaterial, nullptr);
    EXPECT_EQ(max->normalEye, max->eyeMaterial->GetTexture("_MainTex"));
}

TEST_F(RobotTest, TheJoystickWalksTheRobotAndReleasingStopsIt) {
    Robot* robot = OpenStage(1);
    ASSERT_NE(robot, nullptr);
    Step(5);
    engine::Vector3 start = robot->transform()->position();
    engine::Vector2 centre = PointOf("InputsCanvas/SafeArea/Pad/Joystick");
    finger.Press(centre);
    Step();
    finger.Move(centre + engine::Vector2(200, 0));  // full right
    StepSeconds(1.0f);
    EXPECT_EQ(robot->playerInputs->states, States::Move);
    EXPECT_TRUE(robot->animator->GetBool("isWalk"));
    engine::Vector3 moved = robot->transform()->position() - start;
    EXPECT_GT(moved.x, 1.0f) << "the camera looks along +z, so right on the stick walks along +x";
    EXPECT_NEAR(robot->transform()->eulerAngles().y, 90.0f, 2.0f);
    finger.Release();
    StepSeconds(0.5f);
    EXPECT_EQ(robot->playerInputs->states, States::Idle);
    EXPECT_FALSE(robot->animator->GetBool("isWalk"));
    EXPECT_EQ(robot->playerInputs->move, engine::Vector2(0.0f));
}

TEST_F(RobotTest, ASkillButtonPlaysItsActionAndTheRobotReturnsToIdle) {
    Robot* robot = OpenStage(1);
    ASSERT_NE(robot, nullptr);
    Step(5);
    ASSERT_TRUE(Button(1)->IsOwned()) << "action 1 is free";
    engine::Vector2 button = PointOf("InputsCanvas/SafeArea/Pad/Skill1");
    finger.Press(button);
    Step();
    finger.Release();
    ASSERT_TRUE(StepUntil([&] { return robot->playerInputs->states == States::Action; }, 10));
    EXPECT_EQ(robot->playerInputs->ActionNum, 1);
    ASSERT_TRUE(StepUntil([&] { return robot->animator->GetCurrentAnimatorStateInfo(0).IsName("Armature|Max_NoseAttack"); }, 5));
    ASSERT_TRUE(StepUntil([&] { return !robot->GetCharacterBehaviour()->effects.empty(); }, 100))
        << "the skill's effects show";
    ASSERT_TRUE(StepUntil([&] { return robot->playerInputs->states == States::Idle; }, 200));
    EXPECT_EQ(robot->playerInputs->ActionNum, 0);
    EXPECT_FALSE(robot->isEndAction);
}

}  // namespace
