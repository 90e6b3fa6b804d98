// CharacterBehaviour at a fixed frame time: effect timing, the single hit, the action ending early,
// the "NULL" skill, world placement with projectiles, and removal of the made effects.
#include "game/playmode/CharacterBehaviour.h"

#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/audio/AudioFixture.h"
#include "engine/core/Time.h"
#include "game/flow/AddressablesSelectLoadData.h"
#include "game/flow/SceneChangeManager.h"
#include "game/playmode/ISkillTarget.h"
#include "game/playmode/PlayedCharacter.h"
#include "game/playmode/Robot.h"
#include "game/sound/SoundManager.h"
#include "game/world/EffectController.h"
#include "game/world/FireProjectileEffect.h"

namespace {

using Kind = engine::AudioEvent::Kind;

// An obstacle that notes when it was reached and by what.
class FakeObstacle : public engine::Behaviour, public ISkillTarget {
public:
    // Each entry pairs the engine time of the hit with the effect type that arrived, so a test can
    // check when the hit came, how many there were and of what kind.
    std::vector<std::pair<float, EffectType>> hits;
    void CheckEffectType(EffectType effectType) override { hits.emplace_back(engine::Time::time(), effectType); }
};

// Counts destroyed game objects. The engine reports components through the same callback, and the
// cast filters those out, so one clone counts once however many components it carries.
class DestroyCounter : public engine::EngineSystem {
public:
    int destroyed = 0;
    void OnObjectDestroyed(engine::Object* object) override {
        if (dynamic_cast<engine::GameObject*>(object)) ++destroyed;
    }
};

// Wraps a JSON prefab document as an asset that is already loaded, so the tests can offer effect
// templates without content files. The key is the name a skill's skillEffect asks for, and
// objectType has to name the type that object really holds.
engine::LoadedAsset EffectAsset(const std::string& key, engine::Json document) {
    engine::LoadedAsset asset;
    asset.location.key = key;
    asset.location.type = "prefab";
    asset.object = std::make_shared<engine::Json>(std::move(document));
    asset.objectType = engine::AssetObjectTypeOf<engine::Json>();
    return asset;
}

class CharacterBehaviourTest : public test::AudioTest {
protected:
    void SetUp() override {
        // With frames of 0.1 s the tested moments fall on whole frames: 0.2, 0.7 and 1.2 s are
        // frames 2, 7 and 12.
        frameTime = 0.1f;
        AudioTest::SetUp();
        RegisterEffectComponents();
        engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        auto* loader = engine::GameObject::Create("Loader")->AddComponent<AddressablesSelectLoadData>();
        // The number in effectType decides what the obstacle is told: the tests see 2 arrive as
        // physically and 1, in the Fireball below, as fire.
        loader->loadAssets.push_back(EffectAsset(
            "Splash", {{"name", "Splash"}, {"components", {{{"type", "EffectItem"}, {"effectType", 2}}}}}));
        loader->loadAssets.push_back(EffectAsset(
            "Fireball", {{"name", "Fireball"},
                         {"components", {{{"type", "EffectItem"}, {"effectType", 1}}, {{"type", "FireProjectileEffect"}}}}}));

        engine::GameObject* robotObject = engine::GameObject::Create("Robot");
        robot = robotObject->AddComponent<Robot>();
        robot->playerInputs = robotObject->AddComponent<PlayerInputs>();
        // The action number has to match skill.actionId below. The effects go on only while the
        // robot is in that action, which is how a test ends it early by writing 0.
        robot->playerInputs->ActionNum = 1;
        robot->states = States::Action;
        // This hook is static and captures the fixture, so TearDown must clear it before the
        // fixture goes away.
        PlayedCharacter::robot = [this] { return robot.get(); };

        engine::GameObject* modelObject = engine::GameObject::Create("Model");
        mouth = engine::GameObject::Create("Mouth", modelObject->transform());
        model = modelObject->AddComponent<CharacterBehaviour>();
        CharacterBehaviour::SkillVFX vfx;
        vfx.parentObject = mouth;
        vfx.skillSfx = Level("Roar", 0.05f);
        model->skillVFXs = {vfx};
        // Init numbers the skillVFXs entries from 1, so it has to run after the list is filled.
        // The single entry becomes number 1 and serves action 1.
        model->Init();

        obstacle = engine::GameObject::Create("Rock")->AddComponent<FakeObstacle>();
        // The timeline that follows from these values, with a clip length of 1: effects at 0.2,
        // 0.7 and 1.2 s (delay plus multiples of 0.5), the hit at 0.2 + 1.0 = 1.2 s, and each
        // effect gone 1 - 0.4 = 0.6 s after it appears.
        skill.actionId = 1;
        skill.skillEffect = "Splash";
        skill.effectCount = 3;
        skill.delayTime = 0.2f;
        skill.recycleDelayTime = 0.5f;
        skill.waitBreakMoment = 1.0f;
        skill.blockingTime = 0.4f;
        skill.effectSize = 2.0f;
        skill.positionY = 0.5f;
        // The engine is handed the address of a fixture member, so TearDown has to take it out
        // again before the fixture is destroyed.
        engine().AddSystem(&counter);
    }
    void TearDown() override {
        engine().RemoveSystem(&counter);
        PlayedCharacter::robot = {};
        SceneChangeManager::ResetEffects = {};
        AudioTest::TearDown();
    }
    // Steps to `seconds` after `start`, noting when the effect list grows (seconds after `start`).
    void RunTo(float start, float seconds, const std::function<void(float)>& atFrame = {}) {
        // The small tolerance absorbs the rounding of summed frame times. Without it a sum just
        // under the target would cost one extra frame and shift the checks that follow by 0.1 s.
        while (engine::Time::time() - start < seconds - 1e-4f) {
            size_t before = model->effects.size();
            Step();
            float t = engine::Time::time() - start;
            // Several effects made in one frame give several entries with the same time. This
            // relies on the list keeping its slots when an effect is destroyed, so its size tells
            // how many were made.
            for (size_t i = before; i < model->effects.size(); ++i) appeared.push_back(t);
            if (atFrame) atFrame(t);
        }
    }
    // Starts the skill with a clip length of 1 and returns the time just before the call, which
    // the tests use as zero for their moments.
    float Show() {
        float start = engine::Time::time();
        model->ShowSkillEffect(skill, obstacle->gameObject(), 1.0f);
        return start;
    }

    engine::Ref<Robot> robot;
    // These references compare equal to null once their object is destroyed, and so do the entries
    // of the effects list. The fade and removal tests depend on that.
    engine::Ref<CharacterBehaviour> model;
    engine::Ref<engine::GameObject> mouth;
    engine::Ref<FakeObstacle> obstacle;
    CharacterSkillData skill;
    DestroyCounter counter;
    std::vector<float> appeared;
};

TEST_F(CharacterBehaviourTest, EffectsAtDelayAndRecycleAndOneHitAtBreakMoment) {
    float start = Show();
    RunTo(start, 3.0f);
    ASSERT_EQ(appeared.size(), 3u);
    EXPECT_NEAR(appeared[0], 0.2f, 1e-3f);
    EXPECT_NEAR(appeared[1], 0.7f, 1e-3f);
    EXPECT_NEAR(appeared[2], 1.2f, 1e-3f);
    ASSERT_EQ(obstacle->hits.size(), 1u);
    // The hit falls in the same frame as the third effect, but it is timed on its own: 0.2 delay
    // plus 1.0 break moment, not the end of the effect sequence.
    EXPECT_NEAR(obstacle->hits[0].first - start, 1.2f, 1e-3f);
    EXPECT_EQ(obstacle->hits[0].second, EffectType::physically);
    // The sound plays once per effect, hence three times. Here null is an object of the audio
    // fixture that counts sound events, not a null pointer.
    EXPECT_EQ(null->Count(Kind::OneShot, "Roar"), 3);
}

TEST_F(CharacterBehaviourTest, EffectsSitOnTheParentAndFadeAfterClipMinusBlocking) {
    float start = Show();
    RunTo(start, 0.2f);
    ASSERT_EQ(model->effects.size(), 1u);
    engine::GameObject* first = model->effects[0].get();
    EXPECT_EQ(first->transform()->parent(), mouth->transform());
    EXPECT_NEAR(first->transform()->localPosition().y, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(first->transform()->localScale().x, 2.0f);
    // Clip length 1 minus blocking time 0.4: gone 0.6 s after it appeared.
    RunTo(start, 0.7f);
    // The first effect appeared at 0.2 s and is due to go at 0.8 s, so it is checked a frame
    // before and a frame after. By 0.9 s the second effect exists too, but index 0 still means the
    // first, because the slot stays and only becomes null.
    EXPECT_NE(model->effects[0], nullptr);
    RunTo(start, 0.9f);
    EXPECT_EQ(model->effects[0], nullptr);
}

TEST_F(CharacterBehaviourTest, EndingTheActionStopsEffectsButNotThePendingHit) {
    float start = Show();
    RunTo(start, 0.3f);
    // At 0.3 s one effect has been shown and the next is due at 0.7 s. Leaving the action here
    // cancels the remaining two, while the hit runs apart from them and still lands at 1.2 s.
    robot->playerInputs->ActionNum = 0;
    RunTo(start, 3.0f);
    EXPECT_EQ(appeared.size(), 1u);
    ASSERT_EQ(obstacle->hits.size(), 1u);
    EXPECT_NEAR(obstacle->hits[0].first - start, 1.2f, 1e-3f);
}

TEST_F(CharacterBehaviourTest, ANewSkillStopsTheEarlierSequenceAndItsHit) {
    float start = Show();
    RunTo(start, 0.3f);
    // The first sequence has made its effect at 0.2 s and is replaced at 0.3 s. The second makes
    // its own three, giving 1 + 3, and the only hit is measured from the second start, about 1.5 s
    // after the first.
    float second = Show();
    RunTo(start, 4.0f);
    EXPECT_EQ(appeared.size(), 1u + 3u);
    ASSERT_EQ(obstacle->hits.size(), 1u);
    EXPECT_NEAR(obstacle->hits[0].first - second, 1.2f, 1e-3f);
}

TEST_F(CharacterBehaviourTest, NullSkillPlaysItsSoundOnceActingAndNeverHits) {
    skill.skillEffect = "NULL";
    model->skillVFXs[0].sfxContinualCount = 2;
    model->skillVFXs[0].sfxWaitTime = 0.3f;
    // The skill is started while the robot is still moving, so the sound has to wait for the
    // Action state and not merely for time to pass.
    robot->states = States::Move;
    float start = Show();
    RunTo(start, 0.5f);
    EXPECT_EQ(null->Count(Kind::OneShot, "Roar"), 0);
    robot->states = States::Action;
    // One frame after the state changes the first sound is out. The second of the two follows 0.3
    // s later, and the long run to 3 s shows that there is no third.
    RunTo(start, 0.6f);
    EXPECT_EQ(null->Count(Kind::OneShot, "Roar"), 1);
    RunTo(start, 3.0f);
    EXPECT_EQ(null->Count(Kind::OneShot, "Roar"), 2);
    EXPECT_TRUE(model->effects.empty());
    EXPECT_TRUE(obstacle->hits.empty());
}

TEST_F(CharacterBehaviourTest, WorldPlacedProjectilesRaiseTheEventOncePerCloneWithSubEffects) {
    skill.skillEffect = "Fireball";
    skill.effectCount = 2;
    skill.positionY = 0;
    skill.positionZ = 2;
    skill.rotationY = 45;  // not used in world space
    // With no parent object the effects are placed in world space from the model's position and
    // heading, so the model is given a pose of its own below.
    model->skillVFXs[0].parentObject = nullptr;
    model->skillVFXs[0].isNeedSub = true;
    model->transform()->SetPosition(engine::Vector3(1, 0, 0));
    model->transform()->SetEulerAngles(engine::Vector3(0, 90, 0));
    std::vector<FireProjectileEffect*> raised;
    auto token = CharacterBehaviour::OnFireProjectileSkillChanged.Add(
        [&raised](FireProjectileEffect* p) { raised.push_back(p); });
    float start = Show();
    RunTo(start, 3.0f);
    // The event is static and the handler refers to a local vector. It is removed before the first
    // ASSERT because a failing ASSERT leaves the test at once and would keep the handler
    // registered with a dead reference.
    CharacterBehaviour::OnFireProjectileSkillChanged.Remove(token);
    // Two effects, each with a sub effect, make four clones, and the event is raised for each of
    // them.
    ASSERT_EQ(model->effects.size(), 4u);
    ASSERT_EQ(raised.size(), 4u);
    // Compares each projectile with the next and the last with the first, so the event may not
    // pass the same clone twice in a row.
    for (size_t i = 0; i < raised.size(); ++i) EXPECT_NE(raised[i], raised[(i + 1) % raised.size()]);
    ASSERT_EQ(obstacle->hits.size(), 1u);
    EXPECT_EQ(obstacle->hits[0].second, EffectType::fire);
}

TEST_F(CharacterBehaviourTest, WorldPlacementFollowsTheModelsAxes) {
    engine::GameObject* fx = engine::GameObject::Create("Fx");
    model->transform()->SetPosition(engine::Vector3(1, 0, 0));
    model->transform()->SetEulerAngles(engine::Vector3(0, 90, 0));
    // Turned 90 degrees about y, the model faces along +x. The offset of 1 up and 2 ahead from (1,
    // 0, 0) therefore ends at (3, 1, 0), and the effect takes the same heading.
    model->SetTransformByWorld(fx, engine::Vector3(0, 1, 2), engine::Vector3(3));
    EXPECT_NEAR(glm::distance(fx->transform()->position(), engine::Vector3(3, 1, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(fx->transform()->eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(fx->transform()->localScale().z, 3.0f);
}

TEST_F(CharacterBehaviourTest, DestroyEffectTwiceDestroysNothingTheSecondTime) {
    // The fade time is the clip length minus the blocking time, here 1 + 10 = 11 s, far beyond the
    // end of the test.
    skill.blockingTime = -10;  // long fade, so only DestroyEffect removes them
    float start = Show();
    RunTo(start, 0.8f);
    ASSERT_EQ(model->effects.size(), 2u);
    int before = counter.destroyed;
    model->DestroyEffect();
    // A frame is stepped before counting so that the removals have been carried out and reported.
    // The third effect, due at 1.2 s, is not reached, so the list stays at two slots.
    Step();
    EXPECT_EQ(counter.destroyed - before, 2);
    EXPECT_EQ(model->effects[0], nullptr);
    model->DestroyEffect();
    Step();
    EXPECT_EQ(counter.destroyed - before, 2);
    EXPECT_EQ(model->effects.size(), 2u);
}

TEST_F(CharacterBehaviourTest, MissingEntryOrTemplateIsReportedAndShowsNothing) {
    struct Case {
        int actionId;
        const char* effect;
        const char* message;
    };
    for (const Case& c : {Case{2, "Splash", "no effect entry for action 2"},
                          Case{1, "Missing", "no effect template \"Missing\""}}) {
        skill.actionId = c.actionId;
        skill.skillEffect = c.effect;
        // The robot is put in the same action as the skill. Otherwise the effects could be missing
        // simply because the action had ended, and the test would say nothing about the missing
        // entry or template.
        robot->playerInputs->ActionNum = c.actionId;
        float start = Show();
        RunTo(start, 2.0f);
        EXPECT_TRUE(Logged(c.message)) << c.message;
        EXPECT_TRUE(model->effects.empty());
        EXPECT_TRUE(obstacle->hits.empty());
    }
}

TEST_F(CharacterBehaviourTest, InitCollectsActivePartsPerStepAndNumbersActions) {
    engine::GameObject* root = engine::GameObject::Create("Body", model->transform());
    engine::GameObject::Create("Head", root->transform())->AddComponent<CharacterPiece>();
    engine::GameObject* tail = engine::GameObject::Create("Tail", root->transform());
    tail->AddComponent<CharacterPiece>();
    // Only parts on active objects are collected, so the inactive tail is left out and the first
    // step holds one piece, the head.
    tail->SetActive(false);
    CharacterBehaviour::Step step;
    step.root = root;
    CharacterBehaviour::Step empty;
    empty.root = engine::GameObject::Create("Nothing", model->transform());
    model->steps = {step, empty};
    model->skillVFXs.resize(3);
    // A leftover entry from before, to show that Init empties the effect list.
    model->effects.push_back(mouth);
    model->Init();
    EXPECT_EQ(model->steps[0].pieces.size(), 1u);
    // Steps are counted from 0 in the message, so step 1 is the second one, whose root has no
    // parts below it.
    EXPECT_TRUE(Logged("step 1 of \"Model\" has no active part"));
    for (size_t i = 0; i < model->skillVFXs.size(); ++i) EXPECT_EQ(model->skillVFXs[i].id, static_cast<int>(i) + 1);
    EXPECT_TRUE(model->effects.empty());
}

}  // namespace
