// The back key answers the panel enabled last, hands over when it closes, and is locked by ads.
#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "game/foundation/BackKeyManager.h"
#include "game/foundation/BackKeySystem.h"
#include "game/foundation/Quit.h"
#include "support/TestEngine.h"

using Pellix::Util::BackKeyManager;
using Pellix::Util::BackKeySystem;

namespace {

// Presses a scripted back key and records which panel answers. Each panel made by Panel closes
// itself when it answers, so the next press has to reach the panel beneath it. The manager is
// created in SetUp, before any panel, and PressBack runs the frames in which the key goes down and
// up.
class BackKeyTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().pollInput = [this] { input.BeginFrame(); };
        engine::GameObject::Create("Managers")->AddComponent<BackKeyManager>();
    }
    void TearDown() override {
        // The lock is static and would otherwise carry over into the next test if a check stopped
        // this one early.
        BackKeySystem::SetLock(false);
        EngineTest::TearDown();
    }
    BackKeySystem* Panel(const std::string& name) {
        auto* go = engine::GameObject::Create(name);
        auto* system = go->AddComponent<BackKeySystem>();
        system->onBack().AddListener([this, go] {
            answered.push_back(go->name);
            go->SetActive(false);  // the panel closes itself
        });
        return system;
    }
    // The device back key arrives as Escape.
    void PressBack() {
        keys.KeyDown(engine::KeyCode::Escape);
        Step();
        // Release gets its own frame, so a second PressBack counts as a new press and not as a key
        // still held.
        keys.KeyUp(engine::KeyCode::Escape);
        Step();
    }
    engine::InputSystem input;
    engine::ScriptedInput keys{input};
    std::vector<std::string> answered;
};

TEST_F(BackKeyTest, AnswersTheLastEnabledPanelThenTheOneBeneath) {
    Panel("First");
    Panel("Second");
    Step();
    PressBack();
    EXPECT_EQ(answered, (std::vector<std::string>{"Second"}));
    PressBack();
    EXPECT_EQ(answered, (std::vector<std::string>{"Second", "First"}));
    PressBack();  // nothing left open
    EXPECT_EQ(answered.size(), 2u);
    EXPECT_TRUE(BackKeyManager::Instance->backKeySystems.empty());
}

TEST_F(BackKeyTest, ReopeningAPanelMakesItTheNewestAndDuplicatesAreIgnored) {
    auto* first = Panel("First");
    Panel("Second");
    first->gameObject()->SetActive(false);
    // Switching off and on again moves First behind Second in age, so it is now the newest.
    first->gameObject()->SetActive(true);
    // First is already listed after being enabled, so this call must leave the count at 2.
    BackKeyManager::Instance->AddBackKeySystem(first);
    EXPECT_EQ(BackKeyManager::Instance->backKeySystems.size(), 2u);
    PressBack();
    EXPECT_EQ(answered, (std::vector<std::string>{"First"}));
}

TEST_F(BackKeyTest, ALockedBackKeyDoesNothingWhileAnAdIsUp) {
    Panel("Popup");
    BackKeySystem::SetLock(true);
    PressBack();
    EXPECT_TRUE(answered.empty());
    BackKeySystem::SetLock(false);
    // Popup answers once, for this press alone: the press made under the lock was dropped, not
    // kept for later.
    PressBack();
    EXPECT_EQ(answered, (std::vector<std::string>{"Popup"}));
}

TEST_F(BackKeyTest, QuitEndsTheProgramOnTheBackKey) {
    engine::GameObject::Create("Quit")->AddComponent<Pellix::Util::Quit>();
    Step();
    EXPECT_FALSE(engine().quitRequested());
    PressBack();
    EXPECT_TRUE(engine().quitRequested());
}

}  // namespace
