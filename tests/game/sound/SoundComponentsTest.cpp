// The sound components: the movement loop following the robot's state, footsteps on the stage,
// firework births and deaths, and button sounds.
#include "engine/audio/AudioFixture.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "game/sound/Sound.h"

namespace {

using Kind = engine::AudioEvent::Kind;

// Stands in for a robot: its state changes in its own Update, after the movement sound's Update.
class FakeRobot : public engine::Behaviour {
public:
    int states = 0;
    // A test sets this before a step and Update copies it over, so the state changes in the middle
    // of the frame and not ahead of it.
    int nextState = 0;
    void Update() override { states = nextState; }
};

class SoundComponentsTest : public test::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // The components under test are never handed this manager, yet the mixer group, the
        // footstep table and the effects player checked below are its own.
        manager = engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    }
    SoundManager* manager = nullptr;
};

TEST_F(SoundComponentsTest, MovementLoopFollowsTheRobotStateInTheSameFrame) {
    auto* model = engine::GameObject::Create("Robot");
    auto* player = model->AddComponent<engine::AudioSource>();
    player->clip = Level("EngineHum", 1.0f, 0.3f);
    auto* movement = model->AddComponent<MovementSFX>();
    // Added after the movement sound on purpose: the robot updates second, so a loop that read the
    // state only in its own Update would be a frame late.
    auto* robot = model->AddComponent<FakeRobot>();
    movement->Init(robot);
    EXPECT_TRUE(player->loop);
    EXPECT_EQ(player->outputAudioMixerGroup, manager->GetSFXAudioMixerGroup());

    // Idle 0, Move 1, Transform 2, Action 3, Exception 4, AutoMove 5.
    const bool sounds[] = {false, true, false, false, false, true, false};
    // Only 1 and 5 sound. The closing 0 follows a sounding state, so the last step is itself a
    // stop.
    const int states[] = {0, 1, 2, 3, 4, 5, 0};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(states[i]);
        robot->nextState = states[i];
        Step();
        EXPECT_EQ(player->enabled(), sounds[i]);
        EXPECT_EQ(player->isPlaying(), sounds[i]);
        EXPECT_EQ(HeardPeak() > 0, sounds[i]);  // the frame's own mix already follows
    }
    auto stops = null->Find(Kind::Stop, "EngineHum");
    ASSERT_FALSE(stops.empty());
    // That last stop has to carry the time of the current frame; a loop reacting one frame later
    // would miss it.
    EXPECT_NEAR(stops.back().time, engine::Time::timeAsDouble(), 1e-9);
}

TEST_F(SoundComponentsTest, MovementSoundWithoutARobotLeavesItsPlayerAlone) {
    auto* model = engine::GameObject::Create("Robot");
    auto* player = model->AddComponent<engine::AudioSource>();
    auto* movement = model->AddComponent<MovementSFX>();
    EXPECT_EQ(movement->audioSource, player);  // taken from its own object
    // Init is not called here, so these frames run without a robot and must not switch the player
    // off.
    Step(2);
    EXPECT_TRUE(player->enabled());
}

TEST_F(SoundComponentsTest, FootstepsSoundOnTheStageOnly) {
    manager->soundSetting.datas = {{SfxType::DinofootStep, Level("Step", 0.2f), nullptr}};
    auto* foot = engine::GameObject::Create("Foot");
    auto* own = foot->AddComponent<engine::AudioSource>();
    auto* footSound = foot->AddComponent<FootSound>();
    EXPECT_EQ(footSound->audioSource, own);

    auto* stage = engine::GameObject::Create("Stage");
    stage->layer = engine::LayerMask::NameToLayer("Stage");
    auto* wall = engine::GameObject::Create("Wall");
    wall->layer = engine::LayerMask::NameToLayer("Wall");
    footSound->OnStageTouch(wall);
    // A touch without an object is allowed and makes no sound.
    footSound->OnStageTouch(nullptr);
    EXPECT_EQ(null->Count(Kind::Start, "Step"), 0);
    footSound->OnStageTouch(stage);
    EXPECT_EQ(null->Count(Kind::Start, "Step"), 1);
    // The physics contact path: a trigger meeting the stage's collider.
    footSound->OnTriggerEnter(stage->AddComponent<engine::BoxCollider>());
    // The wall is refused on this path too: one start from the direct touch and one from the
    // stage's collider make the 2 below.
    footSound->OnTriggerEnter(wall->AddComponent<engine::BoxCollider>());
    EXPECT_EQ(null->Count(Kind::Start, "Step"), 2);
}

TEST_F(SoundComponentsTest, FireworkPlaysBornOnRisesAndDieOnDrops) {
    struct Case {
        const char* name;
        std::vector<int> counts;  // live sparks at the start of each frame
        bool withBorn, withDie;
        int borns, dies;
    };
    // A rise makes one born sound and a drop one die sound, however many sparks change. In the
    // first case 0 to 5 and 5 to 8 are two rises, 5 to 5 is silent and 8 to 0 is one drop. With a
    // clip missing, only its own sound is left out.
    const Case cases[] = {
        {"rise, hold, rise, burst out", {0, 5, 5, 8, 0}, true, true, 2, 1},
        {"steady", {0, 0, 0}, true, true, 0, 0},
        {"no die clip", {4, 0, 6}, true, false, 2, 0},
        {"no born clip", {4, 0, 6}, false, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        null->ClearEvents();
        auto* effect = engine::GameObject::Create("Firework");
        auto* sparks = effect->AddComponent<engine::ParticleSystem>();
        // Emission is stopped and cleared, and the lifetime below is far longer than the test, so
        // the spark count changes only where the test changes it.
        sparks->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        sparks->main.startLifetime = engine::MinMaxFloat{100};
        auto* player = effect->AddComponent<engine::AudioSource>();
        player->playOnAwake = false;
        auto* fireworks = effect->AddComponent<FireworksParticleSoundSystem>();
        if (c.withBorn) fireworks->born = Level("Born", 0.05f);
        if (c.withDie) fireworks->die = Level("Die", 0.05f);
        for (int count : c.counts)
            StepWith([sparks, count] {
                // Sparks cannot be taken away singly, so a drop clears them all and emits the
                // wanted number anew, while a rise adds just the difference: from 5 to 8 it emits
                // 3.
                if (count < sparks->particleCount()) sparks->Clear();
                sparks->Emit(count - sparks->particleCount());
            });
        // The test never sets ps; the component has to find the particle system on its own object.
        EXPECT_EQ(fireworks->ps, sparks);
        EXPECT_EQ(null->Count(Kind::OneShot, "Born"), c.borns);
        EXPECT_EQ(null->Count(Kind::OneShot, "Die"), c.dies);
        // Removed before the next case, so an earlier firework cannot add sounds to its counts.
        engine::Object::Destroy(effect);
        Step();
    }
}

TEST_F(SoundComponentsTest, ButtonSoundsPlayTheirClipsOverTheEffects) {
    auto* button = engine::GameObject::Create("Button")->AddComponent<ButtonSounds>();
    button->PlayPressedSound();
    button->PlayRolloverSound();
    EXPECT_EQ(null->events().size(), 0u);  // no clips set
    button->pressedSound = Level("Press", 0.3f);
    button->rolloverSound = Level("Hover", 0.3f);
    button->PlayPressedSound();
    button->PlayRolloverSound();
    button->PlayPressedSound();
    EXPECT_EQ(null->Count(Kind::OneShot, "Press"), 2);
    EXPECT_EQ(null->Count(Kind::OneShot, "Hover"), 1);
    // No frame passes between the calls, so all three are still sounding: the second press plays
    // over the first instead of cutting it off.
    EXPECT_EQ(manager->sfxPlayer->playingOneShotCount(), 3);
}

}  // namespace
