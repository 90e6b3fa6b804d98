// The start-up road on the shipped intro scene: the start tap, the bar to 80 % and then 90 %, the
// services in their order, the first-start cloud restore and the select scene fading in.
#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "game/data/Statics.h"
#include "game/data/UserManager.h"
#include "game/flow/IntroController.h"
#include "game/flow/IntroTestSupport.h"
#include "game/flow/SceneChangeManager.h"
#include "game/services/ads/AdsManager.h"

using Pellix::Manager::FadeType;
using Pellix::Manager::ScreenFaderManager;

namespace {

// The road's log lines, in the order they must come.
const std::vector<std::string> kRoad = {"HandlerAssetLoadStart",      "HandlerAssetLoadCompleted",
                                        "Intro: consent gathered",    "Intro: tracking",
                                        "Intro: ads initialized",     "Intro: sign-in",
                                        "Intro: loading SelectScene", "Try Fade In."};
// Offline the consent cannot be updated, so no ads are asked for: no tracking, no ads start.
const std::vector<std::string> kOfflineRoad = {"HandlerAssetLoadStart",      "HandlerAssetLoadCompleted",
                                               "Intro: consent gathered",    "Intro: sign-in failed",
                                               "Intro: loading SelectScene", "Try Fade In."};

class IntroControllerTest : public introtest::ServicesGameTest {
protected:
    void SetUp() override {
        ServicesGameTest::SetUp();
        LoadScene("IntroScene");
        ScreenFaderManager::RegisterHandler(&recorder);
    }
    IntroController* Intro() { return engine::GameObject::FindObjectOfType<IntroController>(); }
    UserManager& User() { return *UserManager::Instance; }
    bool TapStart() { return TapObject("IntroCanvas/StartButton"); }
    // Steps until the select scene stands and its fade-in told the handlers; the loading panel's
    // texts on the way are kept in `texts`.
    bool RunToSelectScene(int limit = 200) {
        recorder.heard.clear();
        return StepUntil(
            [&] {
                const std::string& t = Fader()->loadingProgressText->text;
                if (texts.empty() || texts.back() != t) texts.push_back(t);
                return ActiveScene() == "SelectScene" && recorder.Count(true) > 0;
            },
            limit);
    }
    // The positions of the road's lines in the log (-1 when missing).
    std::vector<int> RoadPositions(const std::vector<std::string>& road = kRoad) const {
        std::vector<int> at;
        for (const auto& line : road) {
            auto it = std::find_if(log.begin(), log.end(),
                                   [&](const std::string& l) { return l.starts_with(line); });
            at.push_back(it == log.end() ? -1 : static_cast<int>(it - log.begin()));
        }
        return at;
    }
    // Restarts the road from the intro scene, as the settings' cloud load does.
    void RestartIntro() {
        StepUntil([] { return !LoadingShown(); }, 40);
        SceneChangeManager::Instance->IntroSceneButton();
        Step(2);
        texts.clear();
        log.clear();
    }

    flowtest::FadeRecorder recorder;
    std::vector<std::string> texts;
};

TEST_F(IntroControllerTest, TheStartTapLeadsStepByStepToTheSelectScene) {
    ASSERT_NE(Intro(), nullptr);
    EXPECT_EQ(Intro()->stage(), IntroController::Stage::WaitingForTap);
    EXPECT_EQ(Statics::PrevSceneName, "IntroScene");
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("s")) << "the progress is saved back at the start";
    Step(10);
    EXPECT_FALSE(LoadingShown()) << "nothing happens before the tap";

    ASSERT_TRUE(TapStart());
    EXPECT_TRUE(LoadingShown());
    ASSERT_TRUE(TapStart());  // a second tap on the covered screen changes nothing
    ASSERT_TRUE(RunToSelectScene()) << ::testing::PrintToString(log);
    EXPECT_EQ(LogCount("HandlerAssetLoadStart"), 1) << "the common group loads once";

    std::vector<int> at = RoadPositions();
    for (size_t i = 0; i < at.size(); ++i) EXPECT_GE(at[i], 0) << kRoad[i] << " is missing";
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << "the road's steps come in order";
    EXPECT_EQ(LogCount("asking the cloud"), 1) << "a first start asks the cloud";

    // The common group fills the bar to 80 %, the select scene's load shows 90 %.
    auto eighty = std::find(texts.begin(), texts.end(), "80%");
    auto ninety = std::find(texts.begin(), texts.end(), "90%");
    ASSERT_NE(eighty, texts.end());
    ASSERT_NE(ninety, texts.end());
    EXPECT_LT(eighty, ninety);
    for (auto it = texts.begin(); it != ninety; ++it) EXPECT_LE(std::stoi(*it), 80) << *it;
    ASSERT_EQ(recorder.heard.back().type, FadeType::Starting);
    EXPECT_FALSE(User().IsAppFirstStart());

    // Every ad slot of the table was handed to the ads and the full-screen ones loaded.
    auto* ads = Pellix::Ad::AdsManager::Instance.get();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->AdUnits().size(), 4u);
    StepSeconds(2);
    ASSERT_EQ(ads->adController->interstitialAds.size(), 1u);
    EXPECT_NE(ads->adController->interstitialAds.front()->ad, nullptr);
    EXPECT_TRUE(StepUntil([&] { return !LoadingShown(); }, 20));
}

class OfflineIntroTest : public IntroControllerTest {
protected:
    void SetUp() override {
        servicesConfig.offline = true;
        IntroControllerTest::SetUp();
    }
};

TEST_F(OfflineIntroTest, AFirstStartWithoutNetworkArrivesAndTheNextStartDoesNotAskTheCloud) {
    User().AddCharacter(2);  // progress made on this device
    ASSERT_TRUE(TapStart());
    ASSERT_TRUE(RunToSelectScene());
    std::vector<int> at = RoadPositions(kOfflineRoad);
    EXPECT_EQ(std::count(at.begin(), at.end(), -1), 0);
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    EXPECT_FALSE(Logged("Intro: ads initialized"));
    EXPECT_EQ(LogCount("asking the cloud"), 1);
    EXPECT_FALSE(User().IsAppFirstStart());
    EXPECT_NE(engine::PlayerPrefs::GetString("s").find("\"appFirstStart\":1"), std::string::npos)
        << "stored: " << engine::PlayerPrefs::GetString("s");
    EXPECT_TRUE(User().IsHaveCharacter(2));

    RestartIntro();
    ASSERT_TRUE(TapStart());
    ASSERT_TRUE(RunToSelectScene());
    EXPECT_EQ(LogCount("asking the cloud"), 0) << "a later start does not consult the cloud";
    at = RoadPositions(kOfflineRoad);
    EXPECT_EQ(std::count(at.begin(), at.end(), -1), 0);
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
}

TEST_F(IntroControllerTest, AFirstStartTakesAReadableCloudSaveAndKeepsTheLocalStateOtherwise) {
    const std::string local = R"({"s":{"appFirstStart":0,"settingOption":{"isMute":false,"language":""}},)"
                              R"("sl":{"characters":[{"id":2}],"skills":[{"id":21}]}})";
    struct Case {
        const char* name;
        std::string cloud;  // empty: no saved game
        bool restored;      // the cloud's lists replaced the local ones
        bool mute;
    };
    const std::string restored = R"({"s":{"appFirstStart":0,"settingOption":{"isMute":true,"language":""}},)"
                                 R"("sl":{"characters":[{"id":6}]}})";
    for (const Case& c :
         {Case{"no saved game", "", false, false}, Case{"a readable save", restored, true, true},
          Case{"a broken text", R"({"s":{"appFirstStart":)", false, false},
          Case{"a record of the wrong shape", R"([1, 2, 3])", false, false}}) {
        ASSERT_TRUE(User().SetCloudData(local)) << c.name;
        std::string error;
        std::filesystem::remove_all(services->desktopGameService().store().folder());
        if (!c.cloud.empty()) {
            ASSERT_TRUE(services->desktopGameService().store().Write(
                Statics::USER_CLOUD_FILE_NAME, std::vector<uint8_t>(c.cloud.begin(), c.cloud.end()), error))
                << error;
        }
        RestartIntro();
        ASSERT_TRUE(TapStart()) << c.name;
        ASSERT_TRUE(RunToSelectScene()) << c.name << ::testing::PrintToString(log);
        EXPECT_EQ(LogCount("asking the cloud"), 1) << c.name;
        // Free content is granted before the restore, so only these ids tell the records apart.
        EXPECT_EQ(User().IsHaveCharacter(2), !c.restored) << c.name;
        EXPECT_EQ(User().IsHaveCharacter(6), c.restored) << c.name;
        EXPECT_EQ(User().IsHaveSkill(21), !c.restored) << c.name << ": every list comes from the same record";
        EXPECT_EQ(User().IsMute(), c.mute) << c.name;
        EXPECT_FALSE(User().IsAppFirstStart()) << c.name << ": the first start is over either way";
    }
}

}  // namespace
