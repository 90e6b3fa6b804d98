// The game's ads on the shipped intro scene: slots from the table, the alerts, the scene-change ad
// after a loading fade, banners at every fade end, and the in-window ad screen taking the pointer.
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/AddressableManager.h"
#include "game/flow/ContentSetup.h"
#include "game/flow/IntroTestSupport.h"
#include "game/services/AppAdsManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/adscreen/AdScreenOverlay.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIPopupAlert.h"

using Pellix::Ad::AdCallbackState;
using Pellix::Ad::AdsManager;
using Pellix::Ad::AdType;
using Pellix::Manager::FadeType;
using Pellix::Manager::ScreenFaderManager;

namespace {

class AppAdsManagerTest : public introtest::ServicesGameTest {
protected:
    void SetUp() override {
        ServicesGameTest::SetUp();
        LoadScene("IntroScene");
        // What the intro road does before the ads run: the common group, the tables, the slots.
        AddressableManager::Instance->LoadAssets();
        Step(3);
        ASSERT_TRUE(InitDataTables());
        AppAdsManager::Instance->Init();
    }
    AdsManager& Ads() { return *AdsManager::Instance; }
    // A loading-panel fade as a scene change makes it, up to the moment its end is announced.
    void LoadingFade() {
        ScreenFaderManager::DirectFadeOut(FadeType::Loading, 1);
        ScreenFaderManager::FadeIn();
        StepSeconds(1.25f);
    }
    // The alert popup's message, or empty when no alert shows.
    std::string AlertMessage() {
        for (auto& popup : PopupManager::Instance->allPools) {
            if (popup == nullptr || !popup->gameObject()->activeInHierarchy()) continue;
            if (auto* alert = popup->FindPopupPart<UIPopupAlert>()) return alert->messageText->text;
        }
        return {};
    }
};

TEST_F(AppAdsManagerTest, TheSlotsAreTheTableRowsInOrder) {
    std::vector<Pellix::Ad::AdUnit> units = AppAdsManager::Instance->CreateAdUnits();
    ASSERT_EQ(units.size(), 4u);
    std::vector<std::string> ids;
    for (const auto& u : units) ids.push_back(u.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(units[0].adType, AdType::Banner);
    EXPECT_EQ(units[2].adType, AdType::Interstitial);
    EXPECT_EQ(units[2].androidId, "scene");
    EXPECT_EQ(units[3].iOSId, "reward");
    EXPECT_EQ(Ads().AdUnits().size(), 4u) << "Init hands them to the ads manager";
}

TEST_F(AppAdsManagerTest, TheSceneChangeAdShowsAtTheNextLoadingFadeOnceItHasLoaded) {
    LoadingFade();  // right after start-up: nothing has loaded yet, so it only asks for one
    EXPECT_FALSE(network().isShowingFullScreenAd());
    EXPECT_EQ(AlertMessage(), "") << "a scene-change ad that is not ready is not an alert";
    StepSeconds(2);
    EXPECT_FALSE(network().isShowingFullScreenAd()) << "loaded, but it waits for a loading fade";

    for (FadeType other : {FadeType::Black, FadeType::Starting}) {
        ScreenFaderManager::DirectFadeOut(other, 1);
        ScreenFaderManager::FadeIn();
        StepSeconds(1.25f);
        EXPECT_FALSE(network().isShowingFullScreenAd()) << static_cast<int>(other);
    }
    LoadingFade();
    Step(2);
    EXPECT_TRUE(network().isShowingFullScreenAd());
    EXPECT_EQ(network().shownCount(engine::AdFormat::Interstitial), 1);
    EXPECT_TRUE(Pellix::Ad::AdController::isLockAppOpen);
}

TEST_F(AppAdsManagerTest, EveryFadeEndBringsTheBannerWhichIsDrawnAsAMarkedStrip) {
    auto* overlay = Pellix::Ad::AdScreenOverlay::Instance.get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(network().VisibleBanners().empty()) << "no banner before the first fade end";
    ScreenFaderManager::DirectFadeOut(FadeType::Starting, 1);
    ScreenFaderManager::DirectFadeIn();
    StepSeconds(1.5f);
    ASSERT_EQ(network().VisibleBanners().size(), 1u);
    EXPECT_EQ(overlay->visibleBannerStrips(), 1);
    // Another fade end asks for the banner anew instead of adding a second one.
    ScreenFaderManager::DirectFadeOut(FadeType::Black, 1);
    ScreenFaderManager::DirectFadeIn();
    StepSeconds(1.5f);
    EXPECT_EQ(network().VisibleBanners().size(), 1u);
    EXPECT_EQ(overlay->visibleBannerStrips(), 1);
}

TEST_F(AppAdsManagerTest, ARewardThatIsNotReadyBecomesTheAlertOfTheCaseAndGrantsNothing) {
    std::vector<AdCallbackState> heard;
    struct Case {
        bool offline;
        const char* term;
    };
    for (Case c : {Case{false, "LoadingAdMsg"}, Case{true, "NetErrorMsg"}}) {
        engine::Platform::SetOffline(c.offline);
        services->config().offline = c.offline;
        for (auto& popup : PopupManager::Instance->allPools)
            if (popup != nullptr) popup->gameObject()->SetActive(false);
        Ads().Show("4", [&](AdCallbackState s) { heard.push_back(s); });
        Step(2);
        EXPECT_EQ(AlertMessage(), engine::Localization::GetTranslation(c.term)) << c.term;
        EXPECT_NE(AlertMessage(), c.term) << "the player reads the translation, not the term";
    }
    EXPECT_TRUE(heard.empty()) << "no Success, so no unlock";
}

TEST_F(AppAdsManagerTest, TheAdScreenTakesThePointerAndAppOpenSkipsTheReturnFromIt) {
    // A game button under the ad screen, covering the window.
    auto* canvasObject = engine::GameObject::Create("GameCanvas");
    canvasObject->AddComponent<engine::Canvas>()->sortingOrder = 50;  // over the intro screen
    auto* area = engine::GameObject::Create("GameButton", canvasObject->transform());
    area->AddComponent<engine::RectTransform>()->Stretch();
    area->AddComponent<engine::UI::Image>();
    int gameClicks = 0;
    area->AddComponent<engine::UI::Button>()->onClick.AddListener([&] { ++gameClicks; });
    Step();
    Tap({640, 360});
    ASSERT_EQ(gameClicks, 1) << "the game button takes taps while no ad shows";

    Ads().RequestAll();
    StepSeconds(2);
    LoadingFade();
    Step(2);
    ASSERT_TRUE(network().isShowingFullScreenAd());
    auto* overlay = Pellix::Ad::AdScreenOverlay::Instance.get();
    ASSERT_TRUE(overlay->screenRoot()->activeSelf());
    EXPECT_FALSE(overlay->closeButton()->activeSelf()) << "no close button in the first seconds";
    engine::Rect close =
        Pellix::Ad::AdScreenOverlay::ToScreenPixels(network().ActiveScreenView()->closeButton, {1280, 720});
    Tap({640, 360});
    Tap(close.center());
    EXPECT_TRUE(network().isShowingFullScreenAd()) << "the hidden close button takes no tap";
    StepSeconds(5);
    EXPECT_TRUE(overlay->closeButton()->activeSelf());
    ASSERT_EQ(Pellix::Ad::AdScreenOverlay::CloseButtonScreenPoint().value_or(engine::Vector2(-1)),
              close.center());
    Tap(close.center());
    Step(2);
    EXPECT_FALSE(network().isShowingFullScreenAd()) << "the close button closes the ad";
    EXPECT_FALSE(overlay->screenRoot()->activeSelf());
    EXPECT_EQ(gameClicks, 1) << "no tap on the ad screen reached the game";

    // Back in the foreground right after the ad: no app-open ad; the return after that shows one.
    services->config().noAppOpenAdAtLaunch = false;
    network().NotifyAppState(engine::AppState::Foreground);
    Step(2);
    EXPECT_FALSE(network().isShowingFullScreenAd());
    network().NotifyAppState(engine::AppState::Foreground);
    Step(2);
    EXPECT_TRUE(network().isShowingFullScreenAd());
    EXPECT_EQ(network().shownCount(engine::AdFormat::AppOpen), 1);
}

}  // namespace
