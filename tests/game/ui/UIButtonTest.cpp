// The game's button sounds: one pressed sound per tap, a rollover only for a hovering mouse, and
// nothing from a button that cannot be pressed.
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTestFixture.h"
#include "game/sound/SoundManager.h"
#include "game/ui/UIButton.h"

namespace {

using Kind = engine::AudioEvent::Kind;

// Builds a single button with its sounds on a canvas, sends it touch and mouse input, and counts
// the clicks and the one-shot sounds that reach a null audio device. Sounds are told apart by clip
// name, so the names given in SetUp must match those the tests ask for. The point `centre` lies on
// the button and {100, 100} lies off it; moving between them makes the pointer enter and leave.
class UIButtonTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto device = std::make_unique<engine::NullAudioDevice>();
        // The raw pointer is taken before ownership moves to the audio system, and is valid only
        // while that system lives.
        null = device.get();
        audio = std::make_unique<engine::AudioSystem>(std::move(device));
        engine().AddSystem(audio.get());
        engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        engine::Canvas* canvas = MakeCanvas();
        auto* rect = MakeElement(
            "Button", canvas->transform(), {200, 200});
        rect->gameObject()->AddComponent<engine::UI::Image>();
        auto* sounds = rect->gameObject()->AddComponent<ButtonSounds>();
        sounds->pressedSound = Clip("Press");
        sounds->rolloverSound = Clip("Hover");
        // Nothing here hands the sounds to the button; the first test checks that it holds the
        // ButtonSounds of its own object.
        button = rect->gameObject()->AddComponent<UIButton>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    void TearDown() override {
        // The engine shuts down while the audio system still exists; only then is the system
        // removed and destroyed, as the engine holds just a raw pointer to it.
        engine_->Shutdown();
        engine().RemoveSystem(audio.get());
        audio.reset();
        UiTest::TearDown();
    }
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
        return engine::AudioClip::Create(name, std::vector<float>(4800, 0.2f), 1);
    }
    int Heard(const char* name) const { return null->Count(Kind::OneShot, name); }

    const engine::Vector2 centre{640, 360};
    UIButton* button = nullptr;
    int clicks = 0;
    engine::NullAudioDevice* null = nullptr;
    std::unique_ptr<engine::AudioSystem> audio;
};

TEST_F(UIButtonTest, ATouchThatEndsOnTheButtonPlaysThePressedSoundOnceAndNoRollover) {
    EXPECT_EQ(button->buttonSounds, button->gameObject()->GetComponent<ButtonSounds>());
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Heard("Press"), 1);
    EXPECT_EQ(Heard("Hover"), 0);
}

TEST_F(UIButtonTest, AHoveringMouseSoundsTheRolloverButNotAgainAfterItsClick) {
    // Starting off the button makes the next move a real entry.
    pointers.Hover({100, 100});
    Step();
    pointers.Hover(centre);
    Step();
    EXPECT_EQ(Heard("Hover"), 1);
    Tap(centre, engine::kMousePointerId);
    EXPECT_EQ(Heard("Press"), 1);
    EXPECT_EQ(Heard("Hover"), 1) << "the release over the button is no new hover";
    // Leaving and coming back is a new hover, so the count rises from 1 to 2.
    pointers.Hover({100, 100});
    Step();
    pointers.Hover(centre);
    Step();
    EXPECT_EQ(Heard("Hover"), 2);
}

TEST_F(UIButtonTest, ANonInteractableButtonStaysSilentAndDoesNotClick) {
    button->interactable = false;
    pointers.Hover(centre);
    Step();
    Tap(centre, engine::kMousePointerId);
    EXPECT_EQ(clicks, 0);
    // Counts cannot be negative, so a sum of 0 means that neither sound was played.
    EXPECT_EQ(Heard("Press") + Heard("Hover"), 0);
}

}  // namespace
