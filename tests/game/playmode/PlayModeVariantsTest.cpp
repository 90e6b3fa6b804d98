// The eight robots in play: every action of every mode plays its trigger, shows its skill's effects
// and comes back to idle; the tackle and rush charges; projectiles aimed and launched; eye
// expressions.
#include <cmath>
#include <map>

#include "RobotSceneFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/playmode/PlayModeAnky.h"
#include "game/playmode/PlayModeMax.h"
#include "game/playmode/PlayModePerry.h"
#include "game/playmode/PlayModePerryCar.h"
#include "game/sound/MovementSFX.h"
#include "game/world/EffectItem.h"
#include "game/world/FireProjectileEffect.h"

namespace {

using robottest::RobotSceneTest;

// Drives single robots through their skills by key, by popup demonstration or by calling the
// projectile handler directly, and judges them by animator progress, position and materials.
class PlayModeVariantsTest : public RobotSceneTest {
protected:
    // The state an animator trigger leads to, read from the robot's animator controller document.
    std::string StateOfTrigger(const std::string& controller, const std::string& trigger) {
        // Reading the target state from the controller document keeps state names out of the
        // tests. The first transition with the trigger among its conditions wins, and an empty
        // string means that no transition uses it.
        engine::Json doc = engine::Json::parse(robottest::ReadText(content / "animators" / (controller + ".json")));
        for (const engine::Json& t : doc["anyStateTransitions"])
            for (const engine::Json& c : t["conditions"])
                if (c["parameter"] == trigger) return t["to"].get<std::string>();
        return {};
    }
    // Plays action `k` by its key, as a button press does; false when it never came back to idle.
    float Heading(Robot* robot) { return robot->transform()->eulerAngles().y; }
};

TEST_F(PlayModeVariantsTest, EveryActionOfEveryModeStartsItsTriggerShowsItsEffectsAndEndsInIdle) {
    // The trigger behind each action number, per robot mode (character id).
    const std::map<int, std::vector<std::string>> triggers = {
        {1, {"isNoseAttack", "isLookAround", "isWaterShot", "isRoar", "isTakeDown"}},
        {5, {"isLookAround", "isTackle", "isCheck", "isWaterShot", "isJump"}},
        {2, {"isFirePill", "isLookAround", "isKick", "isCharm", "isFireBandage"}},
        {6, {"isJump", "isFireBandage", "isLookAround", "isFirePill", "isCheck"}},
        {3, {"isTailAttack", "isLookAround", "isHeadButting", "isHumming", "isCrash"}},
        {7, {"isLookAround", "isPropellerAttack", "isAirShow", "isHookAttack", "isSing"}},
        {4, {"isWaterShot", "isRun", "isTailAttack", "isLookAround", "isFrontAtk"}},
        {8, {"isLookAround", "isWaterGun", "isJump", "isFireHose", "isCheck"}},
    };
    // Each list is in action order, so names[k - 1] belongs to action k. The ids stand in pairs, n
    // beside n + 4.
    for (const auto& [id, names] : triggers) {
        Robot* robot = OpenStage(id, {0, 0, -5});
        ASSERT_NE(robot, nullptr) << id;
        OwnEverything();
        Step(5);
        std::string controller = DataManager::Instance->GetCharacterDataById(id).playModePrefabName;
        // A prefab name without "_Play" is kept whole, because find then returns npos and substr
        // takes everything.
        controller = controller.substr(0, controller.find("_Play"));  // "MaxDino_Play" plays "MaxDino"
        for (int k = 1; k <= 5; ++k) {
            SCOPED_TRACE("robot " + std::to_string(id) + " action " + std::to_string(k));
            const CharacterSkillData& skill = robot->CharacterSkillDatas()[k - 1];
            std::string state = StateOfTrigger(controller, names[k - 1]);
            ASSERT_FALSE(state.empty()) << names[k - 1];
            // The effect list keeps slots of effects that are already gone, so a new effect is
            // recognised by growth over this count and not by the list being non-empty.
            size_t effectsBefore = robot->GetCharacterBehaviour()->effects.size();
            Canvas()->VirtualKeyInput(skill.actionKey);
            ASSERT_TRUE(StepUntil([&] { return robot->animator->GetCurrentAnimatorStateInfo(0).IsName(state); }, 5))
                << "the trigger " << names[k - 1] << " plays " << state;
            EXPECT_EQ(robot->playerInputs->states, States::Action);
            bool shown = false;
            ASSERT_TRUE(StepUntil([&] {
                // Growth at one frame is remembered until the robot is idle, so a later change of
                // the list cannot hide that an effect was shown.
                shown = shown || robot->GetCharacterBehaviour()->effects.size() > effectsBefore;
                return robot->playerInputs->states == States::Idle;
            }, 400));
            // Works both ways: a skill with a named effect must show something, and one marked
            // "NULL" must show nothing.
            EXPECT_EQ(shown, skill.skillEffect != "NULL") << skill.skillEffect;
            // Zero means that no action is running. If the old number stayed, effects tied to it
            // could carry on after the robot is idle.
            EXPECT_EQ(robot->playerInputs->ActionNum, 0);
            StepSeconds(0.5f);
        }
    }
}

// Both halves use action 2 of robot 5; only isTriggerOn tells the aimed tackle from the free one.
// The animator's normalizedTime, which runs from 0 to 1 over the clip, is the clock.
TEST_F(PlayModeVariantsTest, TheFreeTackleChargesTurnsAboutAndStopsTheAimedOneChargesStraight) {
    Robot* robot = OpenStage(5, {0, 0, -10});
    ASSERT_NE(robot, nullptr);
    Step(5);
    // Free: out, about, and still at 80 % of the clip.
    float h0 = Heading(robot);
    engine::Vector3 start = robot->transform()->position();
    Canvas()->VirtualKeyInput("Action_02");
    // The charge ends at 0.8 of the clip. Waiting until 0.85 leaves a small margin, so the
    // position read next is one where the robot should already stand still.
    ASSERT_TRUE(StepUntil([&] { return robot->animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 0.85f; }, 200));
    // DeltaAngle gives the shortest signed difference, so a half turn may come out near 180 or
    // near -180. The absolute value accepts both.
    EXPECT_NEAR(std::fabs(engine::Mathf::DeltaAngle(h0, Heading(robot))), 180.0f, 10.0f);
    engine::Vector3 stopped = robot->transform()->position();
    EXPECT_GT(engine::Vec3::Distance(start, stopped), 2.0f);
    StepSeconds(0.2f);
    EXPECT_LT(engine::Vec3::Distance(stopped, robot->transform()->position()), 0.05f) << "it stopped at 80 %";
    ASSERT_TRUE(StepUntil([&] { return robot->playerInputs->states == States::Idle; }, 200));

    // Aimed at an obstacle (after the close-up): straight ahead, no turn.
    StepSeconds(0.5f);
    // The free tackle left the robot turned about and somewhere else. Putting it back at heading 0
    // makes straight ahead the +z axis, so the checks below can read distance from z and drift
    // from x.
    robot->transform()->SetPosition({0, 0, -10});
    robot->transform()->SetEulerAngles({0, 0, 0});
    robot->isTriggerOn = true;
    Canvas()->VirtualKeyInput("Action_02");
    ASSERT_TRUE(StepUntil([&] { return robot->animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 0.85f; }, 200));
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, Heading(robot)), 0.0f, 0.5f);
    engine::Vector3 moved = robot->transform()->position() - engine::Vector3(0, 0, -10);
    EXPECT_GT(moved.z, 2.0f);
    EXPECT_NEAR(moved.x, 0.0f, 0.05f);
}

// The rush sweeps round while it runs, so the final distance from the start can be small. The test
// asks for only 0.5 units, but for more than 90 degrees of turn.
TEST_F(PlayModeVariantsTest, TheRushRunsOutAndAboutThenStopsAtEightyPercent) {
    Robot* robot = OpenStage(4, {0, 0, -10});
    ASSERT_NE(robot, nullptr);
    Step(5);
    engine::Vector3 start = robot->transform()->position();
    float h0 = Heading(robot);
    Canvas()->VirtualKeyInput("Action_02");
    ASSERT_TRUE(StepUntil([&] { return robot->animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 0.82f; }, 200));
    // normalizedTime belongs to whichever state is current, so the name confirms that the progress
    // just waited for was that of the run.
    EXPECT_TRUE(robot->animator->GetCurrentAnimatorStateInfo(0).IsName("Armature|Anky_Run"));
    EXPECT_GT(std::fabs(engine::Mathf::DeltaAngle(h0, Heading(robot))), 90.0f) << "it swept about";
    engine::Vector3 stopped = robot->transform()->position();
    EXPECT_GT(engine::Vec3::Distance(start, stopped), 0.5f);
    StepSeconds(0.2f);
    EXPECT_LT(engine::Vec3::Distance(stopped, robot->transform()->position()), 0.05f);
    // The movement sound has to end with the charge, although the clip itself still has nearly a
    // fifth to go.
    EXPECT_FALSE(robot->movementSFX->audioSource->isPlaying());
}

TEST_F(PlayModeVariantsTest, ChargesStayPutDuringTheNoticesDemonstration) {
    // The two robots with a charging action 2: the tackle of 5 and the rush of 4.
    for (int id : {5, 4}) {
        Robot* robot = OpenStage(id, {0, 0, -10});
        ASSERT_NE(robot, nullptr);
        Step(5);
        engine::Vector3 start = robot->transform()->position();
        // With the popup flag set the same action plays its animation without moving the robot.
        // The key is written straight to the inputs here instead of going through the canvas.
        robot->isPopup = true;
        robot->playerInputs->key = "Action_02";
        ASSERT_TRUE(StepUntil([&] { return robot->playerInputs->states == States::Idle; }, 300)) << id;
        EXPECT_LT(engine::Vec3::Distance(start, robot->transform()->position()), 0.05f) << id;
    }
}

// Aiming and launching are independent. Whether a shot is turned and launched depends on robot and
// action, while aiming only decides whether it keeps its effect type or becomes notForAttack.
TEST_F(PlayModeVariantsTest, FireFightersTiltAndLaunchTheirProjectilesHarmlessWhenNotAiming) {
    struct Case {
        int id, action;
        bool aiming;
        // Degrees added to the shot's own Euler angles. From {20, 30, 0}, a turn of {-10, -5, 0}
        // gives {10, 25, 0}.
        engine::Vector3 turn;
        // True when the shot leaves along its own up axis instead of its forward axis, as after
        // the 75 degree tilt.
        bool alongUp;
        bool launched;
    } cases[] = {
        {2, 1, true, {-10, -5, 0}, false, true}, {2, 5, false, {75, 5, 0}, true, true}, {2, 3, true, {0, 0, 0}, false, false},
        {6, 4, false, {-10, -5, 0}, false, true}, {6, 2, true, {0, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("robot " + std::to_string(c.id) + " action " + std::to_string(c.action));
        Robot* robot = OpenStage(c.id);
        ASSERT_NE(robot, nullptr);
        engine::GameObject* shot = engine::GameObject::Create("Shot");
        // A start rotation other than zero shows that the turn is added to what the shot had and
        // does not replace it.
        shot->transform()->SetEulerAngles({20, 30, 0});
        auto* body = shot->AddComponent<engine::Rigidbody>();
        // Without gravity the velocity read below comes from the launch alone.
        body->useGravity = false;
        auto* item = shot->AddComponent<EffectItem>();
        item->effectType = EffectType::physically;
        auto* projectile = shot->AddComponent<FireProjectileEffect>();
        Step();
        engine::Quaternion before = shot->transform()->rotation();
        robot->isTriggerOn = c.aiming;
        robot->playerInputs->ActionNum = c.action;
        robot->HandlerFireSkillChanged(projectile);
        engine::Quaternion expected = engine::Quat::Euler(engine::Quat::ToEuler(before) + c.turn);
        // Rotations are compared by the angle between them. The steep case reaches a pitch of 20 +
        // 75 = 95 degrees, and beyond 90 the same rotation can read back as different Euler
        // angles.
        EXPECT_LT(engine::Quat::Angle(shot->transform()->rotation(), expected), 0.1f);
        EXPECT_EQ(item->effectType, c.aiming ? EffectType::physically : EffectType::notForAttack);
        float force = c.id == 2 ? 12.0f : 20.0f;
        // The axis is taken after the handler has turned the shot, so the launch must follow the
        // new direction: 12 units per second for robot 2 and 20 for robot 6.
        engine::Vector3 axis = c.alongUp ? shot->transform()->up() : shot->transform()->forward();
        engine::Vector3 v = body->velocity();
        if (c.launched) {
            EXPECT_LT(glm::length(v - axis * force), 1e-3f);
        } else {
            EXPECT_LT(glm::length(v), 1e-6f);
        }
    }
}

// Samples the eye texture at chosen points of the clip and again in idle, since an expression left
// on the material would stay on the face after the action.
TEST_F(PlayModeVariantsTest, EyesSmileWinkAndComeBackNeutralAtTheEnd) {
    Robot* max = OpenStage(1);
    ASSERT_NE(max, nullptr);
    auto* maxEyes = dynamic_cast<PlayModeMax*>(max);
    Step(5);
    Canvas()->VirtualKeyInput("Action_04");  // the roar smiles from 22 %
    ASSERT_TRUE(StepUntil([&] { return max->animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 0.3f; }, 100));
    EXPECT_EQ(maxEyes->eyeMaterial->GetTexture("_MainTex"), maxEyes->eyeSmileTexture);
    ASSERT_TRUE(StepUntil([&] { return max->playerInputs->states == States::Idle; }, 300));
    // Reaching idle must bring the normal eye back, whichever expression the clip showed last.
    EXPECT_EQ(maxEyes->eyeMaterial->GetTexture("_MainTex"), maxEyes->normalEye);

    Robot* perry = OpenStage(2);
    ASSERT_NE(perry, nullptr);
    auto* perryEyes = dynamic_cast<PlayModePerry*>(perry);
    Step(5);
    Canvas()->VirtualKeyInput("Action_04");  // the charm: a mirrored wink, then shy
    ASSERT_TRUE(StepUntil([&] { return perry->animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 0.2f; }, 100));
    EXPECT_EQ(perryEyes->eyeMaterial->GetTexture("_MainTex"), perryEyes->eyeWinkTexture);
    // A scale of -1 in x mirrors the one wink picture. It has to return to 1 with the next
    // texture, or the shy eyes would be mirrored as well, which is what the later scale check
    // guards.
    EXPECT_EQ(perryEyes->eyeMaterial->GetTextureScale("_MainTex"), engine::Vector2(-1, 1));
    ASSERT_TRUE(StepUntil([&] { return perry->animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 0.6f; }, 100));
    EXPECT_EQ(perryEyes->eyeMaterial->GetTexture("_MainTex"), perryEyes->eyeShyTexture);
    EXPECT_EQ(perryEyes->eyeMaterial->GetTextureScale("_MainTex"), engine::Vector2(1, 1));
    ASSERT_TRUE(StepUntil([&] { return perry->playerInputs->states == States::Idle; }, 300));
    EXPECT_EQ(perryEyes->eyeMaterial->GetTexture("_MainTex"), perryEyes->normalEye);
}

}  // namespace
