// Scene changes end to end on the shipped scene documents: the persistent managers of the intro
// scene, the plain scene-change buttons, and the robot-asset change that keeps the loading panel
// up until the next scene's controller fades in.
#include <algorithm>
#include "engine/core/Json.h"
#include "game/data/DataManager.h"
#include "game/data/SLManager.h"
#include "game/data/UserManager.h"
#include "game/flow/AddressableManager.h"
#include "game/flow/AddressableSceneChange.h"
#include "game/flow/AddressablesSelectLoadData.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/PellixManager.h"
#include "game/flow/SceneChangeManager.h"
#include "game/foundation/BackKeyManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppReviewManager.h"
#include "game/services/SocialManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIManager.h"

using Pellix::Manager::FadeType;
using Pellix::Manager::ScreenFaderManager;

namespace {

// Drives scene changes on the real scene documents and observes them from outside: through the
// active scene, the loading panel and a recorder that hears the fader's start and end messages.
// The fixture begins in the intro scene, whose managers the tests then reach through their
// Instance pointers. A derived fixture adds a small asset group to the catalog before start-up, so
// a robot change has a load whose progress can be followed frame by frame. Checks made before a
// Step see what a call did at once, those after it what the frames brought.
class SceneChangeTest : public flowtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Needs the engine that GameTest::SetUp has just built. The tests count on this load for
        // the managers, as they never create any themselves.
        LoadScene("IntroScene");
        ScreenFaderManager::RegisterHandler(&recorder);
    }
    flowtest::FadeRecorder recorder;
};

TEST_F(SceneChangeTest, TheIntroSceneCarriesEveryPersistentManager) {
    EXPECT_NE(DataManager::Instance, nullptr);
    EXPECT_NE(UserManager::Instance, nullptr);
    EXPECT_NE(SLManager::Instance, nullptr);
    EXPECT_NE(AddressableManager::Instance, nullptr);
    EXPECT_NE(AddressablesSelectLoadData::Instance, nullptr);
    EXPECT_NE(ScreenFaderManager::Instance, nullptr);
    EXPECT_NE(Pellix::Manager::PellixManager::Instance, nullptr);
    EXPECT_NE(SoundManager::Instance, nullptr);
    EXPECT_NE(PopupManager::Instance, nullptr);
    EXPECT_NE(UIManager::Instance, nullptr);
    EXPECT_NE(Pellix::Social::SocialManager::Instance, nullptr);
    EXPECT_NE(Pellix::Manager::AppReviewManager::Instance, nullptr);
    EXPECT_NE(AnalyticsManager::Instance, nullptr);
    EXPECT_NE(Pellix::Util::BackKeyManager::Instance, nullptr);
    EXPECT_NE(SceneChangeManager::Instance, nullptr);
    EXPECT_FALSE(LoadingShown());

    // They survive scene changes, and a second visit to the intro scene keeps the first copies.
    ScreenFaderManager* fader = ScreenFaderManager::Instance;
    LoadScene("SelectScene");
    SceneChangeManager::Instance->IntroSceneButton();
    // Checked before any frame runs, because a panel raised by the button itself would be visible
    // right away.
    EXPECT_FALSE(LoadingShown()) << "the intro button does not cover the screen";
    Step(2);
    EXPECT_EQ(ActiveScene(), "IntroScene");
    EXPECT_EQ(ScreenFaderManager::Instance.get(), fader);
    // Looks the fader up in the scene as well, since an unchanged Instance alone would not show
    // which copy the search finds.
    EXPECT_EQ(engine::GameObject::FindObjectOfType<ScreenFaderManager>(true), fader);
}

TEST_F(SceneChangeTest, SceneButtonsCoverTheScreenUntilTheNewSceneFadesIn) {
    using Button = void (SceneChangeManager::*)();
    struct Case {
        Button press;
        const char* scene;
    };
    // The cases share one engine, so each starts in the scene the one before it reached: the first
    // leaves the intro scene, the last leaves the assembly scene.
    for (Case c : {Case{&SceneChangeManager::SelectSceneButton, "SelectScene"},
                   Case{&SceneChangeManager::CharacterAssemblySceneButton, "CharacterAssemblyScene"},
                   Case{&SceneChangeManager::PlaymodeSceneButton, "PlayModeScene"}}) {
        // Cleared for each case, so the count of one ended fade below belongs to this button
        // alone.
        recorder.heard.clear();
        (SceneChangeManager::Instance.get()->*c.press)();
        EXPECT_TRUE(LoadingShown()) << c.scene;
        EXPECT_EQ(Fader()->loadingCanvasGroup->alpha, 1.0f);
        Step();
        EXPECT_EQ(ActiveScene(), c.scene);
        // Allows 40 frames, five seconds at 0.125 seconds a frame, for the new scene to fade in
        // and the panel to go.
        ASSERT_TRUE(StepUntil([&] { return !LoadingShown(); }, 40)) << c.scene;
        ASSERT_EQ(recorder.Count(true), 1) << c.scene;
        EXPECT_EQ(recorder.heard.back().type, FadeType::Loading);
    }
}

// The select scene's robot change: a small robot group in the copy's catalog.
class RobotSceneChangeTest : public SceneChangeTest {
protected:
    // Adds Max_Part1 to Max_Part3 as text assets, each file holding its own key. Their label
    // begins with "Testy", the devName the test gives its character, and the two must change
    // together. The catalog has to be written here, before SetUp opens it.
    void ChangeContent() override {
        engine::Json catalog = engine::Json::parse(flowtest::ReadText(content / "catalog.json"));
        for (int i = 1; i <= 3; ++i) {
            std::string key = "Max_Part" + std::to_string(i);
            flowtest::WriteText(content / (key + ".txt"), key);
            catalog["assets"].push_back(
                {{"key", key}, {"type", "text"}, {"labels", {"Testy_Dino_Assembly"}}, {"file", key + ".txt"}});
        }
        flowtest::WriteText(content / "catalog.json", catalog.dump());
    }
};

TEST_F(RobotSceneChangeTest, KeepsTheLoadingPanelUpUntilTheNextControllerFadesIn) {
    // One asset a frame lets the loop below sample the progress text after each delivery; larger
    // batches would skip percentages and break the exact comparison.
    assets->assetsPerFrame = 1;
    LoadScene("SelectScene");
    Step(20);  // the select scene's own fade-in is over
    recorder.heard.clear();
    auto* change = engine::GameObject::Create("SelectController")->AddComponent<AddressableSceneChange>();
    CharacterData max;
    max.id = 3;
    max.devName = "Testy";  // a robot the shipped content does not have
    ASSERT_TRUE(change->ChangeScene(max, "CharacterAssemblyScene"));
    EXPECT_FALSE(change->ChangeScene(max, "CharacterAssemblyScene")) << "ignored while loading";
    EXPECT_TRUE(LoadingShown());
    // Still one started fade after two calls, so the refused call did not begin another.
    EXPECT_EQ(recorder.Count(false), 1);

    std::vector<std::string> texts;
    bool panelDroppedEarly = false;
    // Negative means the scene has not been seen active yet; only the first such frame sets the
    // time.
    float sceneStartedAt = -1;
    // Ends with the first finished fade, or after 80 frames (ten seconds) so that a stuck change
    // fails instead of hanging.
    for (int frame = 0; frame < 80 && recorder.Count(true) == 0; ++frame) {
        Step();
        if (texts.empty() || texts.back() != Fader()->loadingProgressText->text)
            texts.push_back(Fader()->loadingProgressText->text);
        if (ActiveScene() == "CharacterAssemblyScene" && sceneStartedAt < 0)
            sceneStartedAt = engine::Time::time();
        // The count is asked again because the Step above may just have ended the fade, and from
        // then on the panel is allowed to go.
        if (recorder.Count(true) == 0 && (!LoadingShown() || Fader()->loadingCanvasGroup->alpha != 1.0f))
            panelDroppedEarly = true;
    }
    // The group is the three parts plus every shipped "UI" asset; one text per delivered asset.
    size_t total = 3;
    for (const auto& e : assets->catalog().entries())
        if (std::find(e.labels.begin(), e.labels.end(), "UI") != e.labels.end()) ++total;
    std::vector<std::string> expected{"0%"};
    // The cast cuts the fraction: with a total of 8 the first step is 12.5 and reads "12%". The
    // comparison needs a total of at most 100, since beyond that some steps share a percentage,
    // which the sampled list keeps once and this one would repeat.
    for (size_t k = 1; k <= total; ++k)
        expected.push_back(std::to_string(static_cast<int>(static_cast<float>(k) / total * 100.0f)) + "%");
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(ActiveScene(), "CharacterAssemblyScene");
    EXPECT_FALSE(panelDroppedEarly) << "the panel stays fully up until the fade-in";
    // Also protects the back() below from an empty list when the loop ran out of frames.
    ASSERT_EQ(recorder.Count(true), 1);
    EXPECT_EQ(recorder.heard.back().type, FadeType::Loading);
    // The fade-in is due one second, or eight frames, after the scene was first seen, give or take
    // two frames.
    EXPECT_NEAR(recorder.heard.back().time - sceneStartedAt, 1.0f, 0.25f);
    EXPECT_TRUE(StepUntil([&] { return !LoadingShown(); }, 20));
    EXPECT_NE(AddressablesSelectLoadData::Instance->GetAssetByKey<std::string>("Max_Part2"), nullptr)
        << "the robot's group outlives the scene that loaded it";
}

}  // namespace
