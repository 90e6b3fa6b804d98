// The robots on their real stages (the shipped play scene, reached through the assembly's play
// button): each obstacle sent to is the one the robot's skill reaches; a joystick push cancels an
// approach; a ground robot flies to a cloud and falls back level; the flying car hovers at 10 when
// entered directly and at 7.25 after a transform; a robot that leaves the stage comes back to its
// start point by the stage's own fall volume.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Time.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/data/UserManager.h"
#include "game/playmode/PlayModeManager.h"
#include "game/playmode/PlayerInputs.h"
#include "game/playmode/Robot.h"
#include "game/playmode/UICanvasPlayerInputs.h"
#include "game/playmode/UIVirtualButton.h"
#include "game/world/MapManager.h"
#include "game/world/ObstacleController.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/PlaySceneFixture.h"

namespace {

// Plays on the real stage through Manager(), Inputs() and PlayedRobot(). These are asked for again
// after a scene or mode change, because the robot they stand for may be another one.
class RobotOnStageTest : public playscene::PlaySceneFixture {
protected:
    // Works on the character in Statics::CharacterId, so it belongs after OpenPlayScene. It grants
    // the skills and the transform, without which the transform button offers an ad instead.
    static void OwnEverything() {
        for (int id : DataManager::Instance->GetSkillIdsByCharacterId(Statics::CharacterId)) UserManager::Instance->AddSkill(id);
        UserManager::Instance->AddCharacterTransform(Statics::CharacterId);
    }
    // The markables hold other things besides obstacles, and the cast picks out the obstacles.
    // References are returned because an obstacle may be destroyed while a test still walks the
    // list.
    static std::vector<engine::Ref<ObstacleController>> Obstacles() {
        std::vector<engine::Ref<ObstacleController>> all;
        for (const MarkableRef& m : MapManager::Instance->markables)
            if (auto* o = dynamic_cast<ObstacleController*>(m.component())) all.emplace_back(o);
        return all;
    }
};

TEST_F(RobotOnStageTest, EveryObstacleSentToIsTheOneItsSkillReachesAndTheRobotComesBackToIdle) {
    for (int id = 1; id <= 8; ++id) {
        SCOPED_TRACE("robot " + std::to_string(id));
        ASSERT_TRUE(OpenPlayScene(id)) << Log();
        OwnEverything();
        std::vector<engine::Ref<ObstacleController>> obstacles = Obstacles();
        // Besides guarding against a stage that found nothing, this keeps obstacles.size() - 1 at
        // the end from wrapping round, as the size is unsigned.
        ASSERT_FALSE(obstacles.empty());
        size_t acted = 0;
        for (const auto& target : obstacles) {
            // An obstacle already reached needs no visit of its own, and a destroyed one reads as
            // null. Both are passed over and do not count as acted.
            if (!target || target->isArrived) continue;
            SCOPED_TRACE("obstacle " + std::to_string(target->obstacleData.id));
            // Taken anew before each visit, so that only obstacles reached during this visit can
            // be blamed on it. The pointers are compared and not followed.
            std::set<ObstacleController*> reachedBefore;
            for (const auto& o : obstacles)
                if (o && o->isArrived) reachedBefore.insert(o.get());
            Manager()->PlayAction(target.get());
            // Both conditions are needed: the state says the robot is in an action, and isAction
            // that the action has really begun after the approach.
            ASSERT_TRUE(WaitFor([&] { return Inputs()->states == States::Action && Inputs()->isAction; }, 40))
                << "the robot gets there and acts";
            ASSERT_TRUE(WaitFor([&] { return Inputs()->states == States::Idle; }, 15));
            EXPECT_TRUE(target->isArrived) << "its skill reached it";
            ++acted;
            // Any other obstacle that became reached during this visit means that the skill struck
            // the wrong one.
            for (const auto& o : obstacles)
                if (o && o != target && o->isArrived && !reachedBefore.count(o.get()))
                    ADD_FAILURE() << "obstacle " << o->obstacleData.id << " was reached instead";
            StepSeconds(2.0f);
        }
        // At most one obstacle may have been passed over. On a stage with five, at least four must
        // have had their own visit.
        EXPECT_GE(acted, obstacles.size() - 1) << "nearly every obstacle needed its own visit";
    }
}

TEST_F(RobotOnStageTest, AJoystickPushDuringTheApproachCancelsItAndNoCloseUpFollows) {
    ASSERT_TRUE(OpenPlayScene(1)) << Log();
    OwnEverything();
    Robot* robot = PlayedRobot();
    ObstacleController* far = nullptr;
    // The farthest obstacle is chosen so that the robot is still on its way when the joystick is
    // pushed 0.3 s later.
    for (const auto& o : Obstacles())
        if (!far || engine::Vec3::Distance(o->transform()->position(), robot->transform()->position()) >
                        engine::Vec3::Distance(far->transform()->position(), robot->transform()->position()))
            far = o.get();
    ASSERT_NE(far, nullptr);
    Manager()->PlayAction(far);
    StepSeconds(0.3f);
    ASSERT_TRUE(robot->IsAgent());
    // The layout is brought up to date before the joystick's bounds are read, so that the finger
    // lands on its true centre.
    ui->ForceUpdateCanvases();
    engine::Vector2 centre(engine::RectTransform::Of(engine::GameObject::Find("InputsCanvas/SafeArea/Pad/Joystick"))->worldBounds().center);
    finger.Press(centre);
    // A frame between press and move lets the joystick take the press first; the move of 150 then
    // counts as a drag from its centre.
    Step();
    finger.Move(centre + engine::Vector2(0, -150));
    StepSeconds(0.3f);
    EXPECT_EQ(Inputs()->states, States::Move);
    EXPECT_FALSE(robot->IsAgent());
    // The agent must be switched off as well, or it could go on steering the robot along the old
    // path against the stick.
    EXPECT_FALSE(robot->navMeshAgent->enabled());
    finger.Release();
    // Three seconds without input show that the cancelled approach does not start again once the
    // finger is lifted.
    StepSeconds(3.0f);
    EXPECT_EQ(Inputs()->states, States::Idle);
    EXPECT_FALSE(robot->isTriggerOn) << "no close-up";
    EXPECT_FALSE(far->isArrived);
}

TEST_F(RobotOnStageTest, AGroundRobotFliesToACloudWaitsAndFallsBackLevelAfterItsAction) {
    ASSERT_TRUE(OpenPlayScene(3)) << Log();  // Storm walks in dino mode; its stage has clouds
    OwnEverything();
    Robot* robot = PlayedRobot();
    ObstacleController* cloud = nullptr;
    for (const auto& o : Obstacles())
        if (o->obstacleType == ObstacleType::cloud) cloud = o.get();
    ASSERT_NE(cloud, nullptr);
    // A flight height of 0 marks a robot that walks. The flight seen below is therefore a passing
    // state, and it has to be undone after the action.
    ASSERT_EQ(robot->flyHeight, 0.0f);
    Manager()->PlayAction(cloud);
    // Checked without a frame in between: PlayAction itself switches to flight and turns the
    // ground navigation off.
    EXPECT_TRUE(robot->isFlightRobot);
    EXPECT_FALSE(robot->navMeshAgent->enabled());
    ASSERT_TRUE(WaitFor([&] { return robot->isTriggerOn; }, 30));
    float keySet = engine::Time::time();
    EXPECT_FALSE(robot->robotRigidbody->useGravity);
    ASSERT_TRUE(WaitFor([&] { return Inputs()->isAction; }, 2));
    // The action begins 0.2 s after the robot has arrived and aimed. Both moments are noticed only
    // at whole frames, so the tolerance is one and a half frames.
    EXPECT_NEAR(engine::Time::time() - keySet, 0.2f, kFrameTime * 1.5f);
    ASSERT_TRUE(WaitFor([&] { return Inputs()->states == States::Idle; }, 15));
    EXPECT_TRUE(cloud->isArrived);
    // Gravity was off during the flight and must be back on, or the robot would stay hanging at
    // the cloud's height. Pitch and roll return to zero so that it lands upright.
    EXPECT_TRUE(robot->robotRigidbody->useGravity);
    EXPECT_FALSE(robot->isFlightRobot);
    EXPECT_NEAR(robot->transform()->eulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(robot->transform()->eulerAngles().z, 0.0f, 1e-3f);
    ASSERT_TRUE(WaitFor([&] { return robot->transform()->position().y < 0.5f; }, 5)) << "it falls back to the ground";
}

TEST_F(RobotOnStageTest, TheFlyingCarReachedByATransformHoversAtSevenAndAQuarter) {
    ASSERT_TRUE(OpenPlayScene(3)) << Log();
    OwnEverything();
    ASSERT_TRUE(TapUi("InputsCanvas/SafeArea/Pad/Transform"));
    // The robot is exchanged during the transform, so Inputs() may be null for a while and is
    // tested before use. The new robot is fetched only after this wait.
    ASSERT_TRUE(WaitFor([&] { return Statics::CharacterModeId == 1 && Inputs() && Inputs()->states == States::Idle; }, 15))
        << "the dino became the car";
    Robot* car = PlayedRobot();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(Manager()->isChangeMode);
    EXPECT_EQ(car->flyHeight, 7.25f);
    // The height is reached gradually. Once the adjustment has ended, the car may be up to 0.25
    // off its target, which gives the bounds 7.0 and 7.5.
    ASSERT_TRUE(WaitFor([&] { return !car->IsReSettingHeight(); }, 20));
    EXPECT_GT(car->transform()->position().y, 7.0f);
    EXPECT_LT(car->transform()->position().y, 7.5f);
    EXPECT_EQ(car->transform()->eulerAngles().x, 0.0f);
}

TEST_F(RobotOnStageTest, TheFlyingCarEnteredDirectlyHoversAtTen) {
    // Robot 7 is the car that robot 3 turns into. Opened directly there is no change of mode, and
    // its height is 10 instead of 7.25, with the same tolerance of 0.25.
    ASSERT_TRUE(OpenPlayScene(7)) << Log();
    Robot* car = PlayedRobot();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->flyHeight, 10.0f);
    ASSERT_TRUE(WaitFor([&] { return !car->IsReSettingHeight(); }, 20));
    EXPECT_GT(car->transform()->position().y, 9.75f);
    EXPECT_LT(car->transform()->position().y, 10.25f);
    EXPECT_EQ(car->transform()->eulerAngles().x, 0.0f);
}

TEST_F(RobotOnStageTest, TheLockedTransformButtonOffersTheAdAndClosingItsNoticeTransforms) {
    ASSERT_TRUE(OpenPlayScene(2)) << Log();
    // OwnEverything is left out on purpose, because the transform has to be locked for the button
    // to offer the ad.
    ASSERT_FALSE(UserManager::Instance->IsHaveCharacterTransform(2));
    ASSERT_TRUE(TapUi("InputsCanvas/SafeArea/Pad/Transform"));
    ASSERT_NE(OpenPopup("P_PopupAd"), nullptr);
    ASSERT_TRUE(WatchOfferedAd()) << Log();
    ASSERT_TRUE(WaitFor([] { return OpenPopup("P_PopupUnlockCharacterTransform") != nullptr; }, 5)) << Log();
    // The transform is owned as soon as the notice is open. Closing the notice only starts the
    // change to the car.
    EXPECT_TRUE(UserManager::Instance->IsHaveCharacterTransform(2));
    StepSeconds(1.0f);
    ASSERT_TRUE(ConfirmPopup("P_PopupUnlockCharacterTransform"));
    EXPECT_TRUE(WaitFor([] { return OpenPopup("P_PopupUnlockCharacterTransform") == nullptr; }, 2)) << Log();
    ASSERT_TRUE(WaitFor([&] { return Statics::CharacterModeId == 1 && Inputs() && Inputs()->states == States::Idle; }, 15))
        << "the dino became the car";
    // The buttons now offer the car's skills (listed under the robot's id as its other mode).
    auto* canvas = engine::GameObject::Find("InputsCanvas")->GetComponent<UICanvasPlayerInputs>();
    for (int k = 1; k <= 5; ++k) {
        // Buttons count from 1 and the skill list from 0, so button k must carry the entry at k -
        // 1 of the robot now in play.
        const CharacterSkillData& skill = canvas->ButtonFor(k)->characterSkillData;
        EXPECT_EQ(skill.modeNum, 1) << k;
        EXPECT_EQ(skill.id, PlayedRobot()->CharacterSkillDatas()[k - 1].id) << k;
    }
}

TEST_F(RobotOnStageTest, ARobotThatLeavesTheStageIsPutBackAtItsStartPoint) {
    ASSERT_TRUE(OpenPlayScene(1)) << Log();
    Robot* robot = PlayedRobot();
    ASSERT_NE(robot, nullptr);
    const MapWayPointData& start = Manager()->mapWayPointData;
    // The start point is copied into a vector of its own, which then serves as the fixed target
    // for each distance below.
    engine::Vector3 home(start.x, start.y, start.z);
    robot->transform()->SetPosition({30, 2, home.z});  // beside the stage's ground, over its fall volume
    ASSERT_TRUE(WaitFor([&] { return engine::Vec3::Distance(robot->transform()->position(), home) < 1.0f; }, 20))
        << "caught by the fall volume";
    // Being within one unit of home for a single frame could also mean passing by. A further
    // second shows that the robot stays there and is idle.
    StepSeconds(1.0f);
    EXPECT_LT(engine::Vec3::Distance(robot->transform()->position(), home), 1.0f) << "it stands at the start";
    EXPECT_EQ(Inputs()->states, States::Idle);
}

}  // namespace
