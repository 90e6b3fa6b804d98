// The robot in play on a small stage, driven like a child would: the joystick walks it, a skill
// button plays the skill and the robot comes back to idle; the robot's set-up after creation.
#include "game/playmode/Robot.h"

#include "RobotSceneFixture.h"
#include "game/playmode/PlayModeMax.h"

namespace {

using robottest::RobotSceneTest;

// Adds nothing to the fixture. Every test gets a fresh engine that SetUp has brought to the hub,
// and OpenStage then loads the play stage and makes the robot. Game time passes only through
// stepping, 0.02 s a frame, so a StepUntil budget of 200 frames is 4 s of play.
class RobotTest : public RobotSceneTest {};

// Checks the state Init leaves behind: OpenStage steps no frame after making the robot, so no
// behaviour has had a chance to change these values.
TEST_F(RobotTest, InitReadsTheModesSkillsIdleClipAndSpeeds) {
    Robot* robot = OpenStage(1);
    ASSERT_NE(robot, nullptr);
    ASSERT_EQ(robot->CharacterSkillDatas().size(), 5u);
    // Skills are ordered by action, so action k sits at index k - 1. The approach test relies on
    // this when it reads index 2 for action 3.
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
    // The robot has not lived a frame yet. Let it settle before the start position is taken, so
    // that settling does not count as walking.
    Step(5);
    engine::Vector3 start = robot->transform()->position();
    engine::Vector2 centre = PointOf("InputsCanvas/SafeArea/Pad/Joystick");
    // The press gets a frame of its own at the centre. The move after it is then a drag from the
    // middle of the stick, not a touch that begins off to the side.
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
    // No step follows the release above: StepUntil tests its condition first and then steps, so
    // its first frame delivers the release.
    ASSERT_TRUE(StepUntil([&] { return robot->playerInputs->states == States::Action; }, 10));
    EXPECT_EQ(robot->playerInputs->ActionNum, 1);
    // The state turns to Action before the animator has necessarily entered the clip, hence a
    // separate short wait of at most 5 frames, 0.1 s.
    ASSERT_TRUE(StepUntil([&] { return robot->animator->GetCurrentAnimatorStateInfo(0).IsName("Armature|Max_NoseAttack"); }, 5));
    ASSERT_TRUE(StepUntil([&] { return !robot->GetCharacterBehaviour()->effects.empty(); }, 100))
        << "the skill's effects show";
    ASSERT_TRUE(StepUntil([&] { return robot->playerInputs->states == States::Idle; }, 200));
    EXPECT_EQ(robot->playerInputs->ActionNum, 0);
    EXPECT_FALSE(robot->isEndAction);
}

}  // namespace

namespace {

using robottest::RobotSceneTest;

// Tests of the walk or flight that a tap on an obstacle's mark starts: AutoMove until the obstacle
// is within reach, a close-up, the aimed action, then idle. They also cover the ways this chain
// breaks off.
class RobotApproachTest : public RobotSceneTest {};

TEST_F(RobotApproachTest, AMarkSendsTheRobotWalkingToReachThenItActsAndComesBack) {
    Robot* robot = OpenStage(1);
    ASSERT_NE(robot, nullptr);
    Step(5);
    // Action 3 on a rock at z = 8, in front of the stage's wall at z = 12, so the wall does not
    // stand between the robot and the rock.
    ObstacleController* rock = MakeObstacle(ObstacleType::normal, {0, 0, 8}, 3);
    SendTo(rock);
    EXPECT_EQ(robot->playerInputs->states, States::AutoMove);
    EXPECT_TRUE(robot->IsAgent());
    EXPECT_TRUE(robot->navMeshAgent->enabled());
    // Reach: the obstacle's extra distance plus the skill's distance (Max's water shot: 7).
    EXPECT_FLOAT_EQ(robot->searchDistance, 1.0f + robot->CharacterSkillDatas()[2].distance);
    ASSERT_TRUE(StepUntil([&] { return !robot->IsAgent(); }, 500)) << "the robot arrives";
    // targetDistance holds a squared distance, so the reach is squared to compare them: with a
    // reach of 1 + 7 = 8 the limit is 64.
    EXPECT_LE(robot->targetDistance, robot->searchDistance * robot->searchDistance);
    EXPECT_FALSE(robot->navMeshAgent->enabled());
    // Arriving does not start the action at once, since the close-up comes between. The budget of
    // 4 s leaves room for that delay.
    ASSERT_TRUE(StepUntil([&] { return robot->playerInputs->states == States::Action; }, 200));
    EXPECT_TRUE(robot->isTriggerOn);
    EXPECT_TRUE(robot->playerInputs->isAction);
    ASSERT_TRUE(StepUntil([&] { return rock->isArrived; }, 300)) << "the skill reaches the obstacle";
    ASSERT_TRUE(StepUntil([&] { return robot->playerInputs->states == States::Idle; }, 300));
    // Both flags set for an aimed action must be down again at its end, or the next free action
    // would be taken for one that came from a mark.
    EXPECT_FALSE(robot->isTriggerOn);
    EXPECT_FALSE(robot->playerInputs->isAction);
    EXPECT_EQ(robot->playerInputs->ActionNum, 0);
}

TEST_F(RobotApproachTest, AJoystickPushDuringTheApproachCancelsItAndNoCloseUpFollows) {
    Robot* robot = OpenStage(1);
    ASSERT_NE(robot, nullptr);
    Step(5);
    ObstacleController* rock = MakeObstacle(ObstacleType::normal, {0, 0, 10}, 1);
    SendTo(rock);
    // 15 frames: long enough to be under way, too short to arrive. The assertion below makes sure
    // the push really interrupts an approach.
    StepSeconds(0.3f);
    ASSERT_TRUE(robot->IsAgent());
    engine::Vector2 centre = PointOf("InputsCanvas/SafeArea/Pad/Joystick");
    finger.Press(centre);
    Step();
    finger.Move(centre + engine::Vector2(-200, 0));
    Step(3);
    EXPECT_EQ(robot->playerInputs->states, States::Move);
    EXPECT_FALSE(robot->IsAgent());
    EXPECT_FALSE(robot->navMeshAgent->enabled());
    EXPECT_EQ(robot->obstacle, nullptr);
    finger.Release();
    // Three seconds outlast the delay between arriving and acting (about 1.2 s in the cloud test),
    // so a close-up still pending from the cancelled approach would show up here.
    StepSeconds(3.0f);
    EXPECT_EQ(robot->playerInputs->states, States::Idle);
    EXPECT_FALSE(robot->isTriggerOn) << "no close-up";
    EXPECT_FALSE(rock->isArrived);
}

TEST_F(RobotApproachTest, AnUnreachableObstacleEndsTheApproachInIdleWithOneLine) {
    Robot* robot = OpenStage(1);
    ASSERT_NE(robot, nullptr);
    Step(5);
    // Far off the stage's mesh: no path comes within reach.
    ObstacleController* far = MakeObstacle(ObstacleType::normal, {0, 0, 80}, 1, 0);
    // The ground ends at z = 30 and the obstacle stands at z = 80 with no extra distance, so even
    // from the edge it is 50 away.
    SendTo(far);
    ASSERT_TRUE(StepUntil([&] { return robot->playerInputs->states == States::Idle; }, 1500));
    EXPECT_FALSE(robot->IsAgent());
    EXPECT_FALSE(robot->isTriggerOn);
    // Each matching log line adds one. Exactly one is wanted, so a message repeated on every frame
    // of the failed approach fails the test.
    int lines = 0;
    for (const auto& l : log) lines += l.find("approach to obstacle") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // The controls answer again.
    Button(1)->ClickSkill();
    ASSERT_TRUE(StepUntil([&] { return robot->playerInputs->states == States::Action; }, 5));
}

TEST_F(RobotApproachTest, AGroundRobotSentToACloudFliesWaitsAndFallsBackLevelAfterItsAction) {
    Robot* robot = OpenStage(1);
    ASSERT_NE(robot, nullptr);
    Step(5);
    // The cloud hangs at height 6 behind the wall, which is 4 high. Flight is lent to this robot
    // for the approach and taken back once the action ends.
    ObstacleController* cloud = MakeObstacle(ObstacleType::cloud, {0, 6, 14}, 1);
    SendTo(cloud);
    EXPECT_TRUE(robot->isFlightRobot);
    EXPECT_TRUE(robot->IsAgent());
    EXPECT_FALSE(robot->navMeshAgent->enabled()) << "flying needs no mesh";
    ASSERT_TRUE(StepUntil([&] { return !robot->IsAgent(); }, 500));
    EXPECT_FALSE(robot->robotRigidbody->useGravity);
    EXPECT_GT(robot->transform()->position().y, 1.0f) << "it rose toward the cloud";
    // The key is set one second after the close-up is placed; the action waits 0.2 s more.
    ASSERT_TRUE(StepUntil([&] { return robot->isTriggerOn; }, 300));
    float keySet = engine::Time::time();
    ASSERT_TRUE(StepUntil([&] { return robot->playerInputs->isAction; }, 100));
    // The flags are only looked at between frames, so the measured time can be off by a frame. The
    // tolerance is one and a half frames, 0.03 s.
    EXPECT_NEAR(engine::Time::time() - keySet, 0.2f, kFrame * 1.5f);
    ASSERT_TRUE(StepUntil([&] { return robot->playerInputs->states == States::Idle; }, 400));
    EXPECT_TRUE(robot->robotRigidbody->useGravity);
    EXPECT_FALSE(robot->isFlightRobot);
    EXPECT_NEAR(robot->transform()->eulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(robot->transform()->eulerAngles().z, 0.0f, 1e-3f);
    // Taken at the moment the action ends, while the robot is still up, so the drop measured below
    // is due to gravity coming back.
    float top = robot->transform()->position().y;
    StepSeconds(1.5f);
    EXPECT_LT(robot->transform()->position().y, top - 0.5f) << "it falls back";
}

TEST_F(RobotApproachTest, AnAimedActionWhoseObstacleIsNotReachedEndsAfterFiveSeconds) {
    Robot* robot = OpenStage(1);
    ASSERT_NE(robot, nullptr);
    Step(5);
    ObstacleController* rock = MakeObstacle(ObstacleType::normal, {0, 0, 6}, 2);  // the look-around: no effect object
    SendTo(rock);
    ASSERT_TRUE(StepUntil([&] { return robot->playerInputs->isAction; }, 600));
    float started = engine::Time::time();
    // Its clip ends it (at 95 %), well before the check.
    ASSERT_TRUE(StepUntil([&] { return robot->playerInputs->states == States::Idle; }, 400));
    // Under five seconds shows that the clip ended the action and not the time check.
    EXPECT_LT(engine::Time::time() - started, 5.0f);
    StepSeconds(1.0f);

    // An aimed action whose clip never starts is ended by the check, five seconds on.
    robot->playerInputs->states = States::Action;
    // isAction has to be false: an aimed action still in the idle clip ends at once when it is
    // true, and the five-second check would never get its turn.
    robot->playerInputs->isAction = false;
    robot->isTriggerOn = true;
    robot->CheckCutScene(rock->gameObject());
    started = engine::Time::time();
    // Five seconds are 250 frames, so the budget of 400 lets a late end fail on the measured time
    // below rather than on the wait.
    ASSERT_TRUE(StepUntil([&] { return robot->playerInputs->states == States::Idle; }, 400));
    EXPECT_NEAR(engine::Time::time() - started, 5.0f, kFrame * 1.5f);
}

// Tests of the rules that decide when a running action is over and what its end sets off.
class RobotActionRulesTest : public RobotSceneTest {};

TEST_F(RobotActionRulesTest, AnActionStillInIdleEndsEarlyOnlyWhenItCameFromAMark) {
    struct Case {
        bool fromMark;
        bool endsAtOnce;
    } cases[] = {{false, false}, {true, true}};
    Robot* robot = OpenStage(1);
    ASSERT_NE(robot, nullptr);
    Step(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromMark ? "from a mark" : "free");
        // Both cases run on one robot and one log, so a line from an earlier case must not count
        // for the next.
        log.clear();
        // Action state written, but no trigger set: the animator stays in its idle clip.
        robot->playerInputs->ActionNum = 1;
        // This flag alone sets the two cases apart: true marks an action that came from a mark,
        // false one started freely.
        robot->playerInputs->isAction = c.fromMark;
        robot->playerInputs->states = States::Action;
        Step(3);
        EXPECT_EQ(robot->playerInputs->states == States::Idle, c.endsAtOnce);
        EXPECT_EQ(Logged("AutoSetEndAction"), c.endsAtOnce);
        // The free case is still in Action here. End it by hand and give it a frame, so that the
        // next case starts from idle.
        robot->EndAction();
        Step();
    }
}

// The usual end is noticed around 95 % of the clip. A slow frame can carry the clip from before
// that point to beyond its end, and the action must still finish or the state stays at Action.
TEST_F(RobotActionRulesTest, AFreeActionThatSkipsPast95PercentStillEndsWhenItsClipIsOver) {
    Robot* robot = OpenStage(1);
    ASSERT_NE(robot, nullptr);
    Step(5);
    Button(1)->ClickSkill();
    ASSERT_TRUE(StepUntil([&] { return robot->animator->GetCurrentAnimatorStateInfo(0).IsName("Armature|Max_NoseAttack"); }, 5));
    // One long frame jumps the clip past its end, over the 95 % mark.
    robot->animator->Evaluate(1.7f);
    Step(2);
    EXPECT_EQ(robot->playerInputs->states, States::Idle) << "the controls are not left locked";
}

TEST_F(RobotActionRulesTest, TheDemonstrationsActionEndsWithoutAClearCheckAndClearsItsFlag) {
    Robot* robot = OpenStage(1);
    ASSERT_NE(robot, nullptr);
    OwnEverything();
    // With everything owned and no mark left, a clear check hides the controls for the celebration.
    PlayModeManager* manager = PlayModeManager::Instance.get();
    // The stage's PlayModeManager is built without references, so the test supplies the two
    // objects the celebration works with. The set starts inactive.
    engine::GameObject* set = engine::GameObject::Create("CelebrationSet");
    set->SetActive(false);
    manager->clearObject = set;
    manager->inputsCanvas = engine::GameObject::Find("InputsCanvas");
    ASSERT_NE(manager->inputsCanvas, nullptr);
    Step(5);
    // isPopup marks the action as the demonstration's. The key is written straight into the
    // inputs, with no button involved.
    robot->isPopup = true;
    robot->playerInputs->key = "Action_01";
    ASSERT_TRUE(StepUntil([&] { return robot->playerInputs->states == States::Action; }, 5));
    ASSERT_TRUE(StepUntil([&] { return robot->playerInputs->states == States::Idle; }, 300));
    EXPECT_FALSE(robot->isPopup);
    StepSeconds(2.0f);
    EXPECT_TRUE(manager->inputsCanvas->activeSelf()) << "no clear check after the demonstration";
    // The same action played by the child does ask for one.
    Button(1)->ClickSkill();
    ASSERT_TRUE(StepUntil([&] { return robot->playerInputs->states == States::Action; }, 5));
    ASSERT_TRUE(StepUntil([&] { return robot->playerInputs->states == States::Idle; }, 300));
    StepSeconds(2.0f);
    // The counterpart of the check above: after the same 2 s the canvas is now hidden. This proves
    // that the setup can celebrate, so the canvas staying on earlier was not for want of a working
    // clear check.
    EXPECT_FALSE(manager->inputsCanvas->activeSelf());
}

class RobotPoseTest : public RobotSceneTest {};

TEST_F(RobotPoseTest, TheShowcasePoseHoldsTheRobotAtItsClearPoseWithDefaultsForZero) {
    Robot* robot = OpenStage(1);
    ASSERT_NE(robot, nullptr);
    // A zero vector means "not set" and gives the default, a yaw of 180 and a scale of 100. Other
    // values pass through unchanged, as the yaw of 200 and scale of 1 do.
    struct Case {
        engine::Vector3 rotation, scale, wantRotation, wantScale;
    } cases[] = {{{0, 0, 0}, {0, 0, 0}, {0, 180, 0}, {100, 100, 100}},
                 {{0, 200, 0}, {1, 1, 1}, {0, 200, 0}, {1, 1, 1}}};
    for (const Case& c : cases) {
        robot->clearPosition = {1, 2, 3};
        robot->clearRotation = c.rotation;
        robot->clearScale = c.scale;
        robot->ClearInit();
        // With physics driving the body, gravity or contacts would move the robot out of the pose.
        EXPECT_TRUE(robot->robotRigidbody->isKinematic);
        EXPECT_FALSE(robot->robotRigidbody->useGravity);
        EXPECT_EQ(robot->transform()->localPosition(), engine::Vector3(1, 2, 3));
        EXPECT_NEAR(robot->transform()->localEulerAngles().y, c.wantRotation.y, 1e-3f);
        EXPECT_EQ(robot->transform()->localScale(), c.wantScale);
    }
    Step(2);
    EXPECT_TRUE(robot->animator->GetCurrentAnimatorStateInfo(0).IsName("Armature|Max_Clear"));
}

TEST_F(RobotPoseTest, TheFlyingCarHoversAtTenEnteredDirectlyAndAtSevenAndAQuarterAfterATransform) {
    struct Case {
        bool changeMode;
        float height;
    } cases[] = {{false, 10.0f}, {true, 7.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        // Each case opens the stage anew, so the second does not start from the height the first
        // robot reached.
        Robot* robot = OpenStage(7);
        ASSERT_NE(robot, nullptr);
        if (c.changeMode) {
            PlayModeManager::Instance->isChangeMode = true;
            // OpenStage has already run Init as a direct entry. The second Init, now with
            // isChangeMode set, is the one that picks the height for a transform.
            robot->Init(Statics::CharacterId);
        }
        EXPECT_EQ(robot->flyHeight, c.height);
        EXPECT_TRUE(robot->isFlightRobot);
        // The robot is made at height 0 and has to climb, for which it gets up to 30 s. The height
        // may settle within 0.25 of the target, so 9.75 to 10.25 for a target of 10.
        ASSERT_TRUE(StepUntil([&] { return !robot->IsReSettingHeight(); }, 1500));
        float y = robot->transform()->position().y;
        EXPECT_GT(y, c.height - 0.25f);
        EXPECT_LT(y, c.height + 0.25f);
        EXPECT_EQ(robot->transform()->eulerAngles().x, 0.0f);
        // Once there it stops adjusting.
        StepSeconds(1.0f);
        // Exact equality on purpose: once settled, neither gravity nor further correction may move
        // the robot at all.
        EXPECT_EQ(robot->transform()->position().y, y);
    }
}

TEST_F(RobotPoseTest, ARobotPushedOffTheStageIsPutBackAtItsStartPoint) {
    // The start point is off the origin by about 3.6, so a robot put back at the origin would fail
    // the distance check of 1 below.
    Robot* robot = OpenStage(1, {2, 0, -3});
    ASSERT_NE(robot, nullptr);
    Step(5);
    // The ground reaches only to x = 30. From here the robot drops into the fall volume, whose top
    // lies at y = -28.
    robot->transform()->SetPosition({45, 3, 0});  // past the ground's edge
    ASSERT_TRUE(StepUntil([&] { return engine::Vec3::Distance(robot->transform()->position(), {2, 0, -3}) < 1.0f; }, 600));
    StepSeconds(1.0f);
    EXPECT_NEAR(robot->transform()->position().y, 0.0f, 0.3f) << "it stands on the ground again";
    // A robot put back with its falling speed kept, or still dropping a second later, would not be
    // this slow.
    EXPECT_LT(glm::length(robot->robotRigidbody->velocity()), 0.5f);
    Button(1)->ClickSkill();
    ASSERT_TRUE(StepUntil([&] { return robot->playerInputs->states == States::Action; }, 5)) << "controls still answer";
}

}  // namespace
