// Rewarded, interstitial and app-open flows of the game's ad code over the desktop ad network.
#include "support/ServicesFixture.h"

#include "game/foundation/BackKeySystem.h"
#include "game/services/ads/AdsManager.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/services/desktop/DesktopAdNetwork.h"

using namespace Pellix::Ad;

namespace {

// Runs the ads manager against the desktop ad network, with a listener that supplies four slots
// and writes down the alerts it is asked to raise. The fixture creates the manager, hands it the
// listener through Init and steps in frames of a tenth of a second. A test first gets an ad
// loaded, by RequestAll or by a Show that finds nothing ready, lets about two seconds pass, then
// shows it and closes it through the network. What the caller hears gathers in `heard`. The
// offline switch and the app-open locks are shared by the whole process, so TearDown resets them.
class FakeListener : public IAdsListener {
public:
    std::vector<AdUnit> CreateAdUnits() override {
        return {{"reward", AdType::Reward, "r", "r"},
                {"3", AdType::Interstitial, "i", "i"},
                {"open", AdType::AppOpen, "o", "o"},
                {"banner", AdType::Banner, "b", "b"}};
    }
    void LoadingAd() override { alerts.push_back("LoadingAdMsg"); }
    void NetworkError() override { alerts.push_back("NetErrorMsg"); }
    // Both hooks append here in call order, so back() is the latest alert.
    std::vector<std::string> alerts;
};

class AdsManagerTest : public test::ServicesTest {
protected:
    void SetUp() override {
        frameTime = 0.1f;
        ServicesTest::SetUp();
        audio = std::make_unique<engine::AudioSystem>(engine::OpenAudioDevice(engine::AudioOutput::Silent));
        engine().AddSystem(audio.get());
        engine::Platform::SetOffline(false);
        ads = engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
        ads->Init(&listener);
        Step();
    }
    void TearDown() override {
        engine::Platform::SetOffline(false);
        // The locks are static and outlive the manager; one left set would keep the app-open ad
        // away in the next test.
        AdController::isLockAppOpen = false;
        AdController::isOnceLockAppOpen = false;
        audio.reset();
        ServicesTest::TearDown();
    }
    engine::DesktopAdNetwork& network() { return services->desktopAdNetwork(); }
    // Adding a half rounds to the nearest whole step, as a quotient just under a whole number
    // would otherwise lose one. Six seconds at 0.1 make 60 steps.
    void StepSeconds(float s) { Step(static_cast<int>(s / frameTime + 0.5f)); }
    // Shows the rewarded slot and records what the caller hears.
    std::vector<AdCallbackState> ShowReward() {
        heard.clear();
        // The callback writes to the fixture's member, not to a local, so a state reported long
        // after ShowReward has returned still lands in `heard`.
        ads->Show("reward", [this](AdCallbackState s) { heard.push_back(s); });
        Step(2);
        return heard;
    }
    FakeListener listener;
    std::unique_ptr<engine::AudioSystem> audio;
    AdsManager* ads = nullptr;
    std::vector<AdCallbackState> heard;
};

TEST_F(AdsManagerTest, ARewardNotLoadedYetBecomesTheRightAlertAndGrantsNothing) {
    EXPECT_TRUE(ShowReward().empty());
    EXPECT_EQ(listener.alerts, std::vector<std::string>{"LoadingAdMsg"}) << "online: the ad is on its way";

    StepSeconds(2);
    // The first Show also asked for an ad, which has loaded by now. Dropping it empties the slot
    // again, so the second Show meets the not-ready case.
    ads->adController->rewardedAds.front()->ad.reset();  // the ad that loaded meanwhile is gone
    engine::Platform::SetOffline(true);
    config().offline = true;
    EXPECT_TRUE(ShowReward().empty());
    EXPECT_EQ(listener.alerts.back(), "NetErrorMsg") << "offline: no network";
}

TEST_F(AdsManagerTest, RewardIsGrantedOnlyWhenEarnedAndThePauseAlwaysEnds) {
    ads->RequestAll();
    StepSeconds(2);
    ShowReward();
    EXPECT_EQ(heard, std::vector<AdCallbackState>{AdCallbackState::Opening});
    EXPECT_TRUE(engine::AudioListener::pause());
    EXPECT_TRUE(Pellix::Util::BackKeySystem::IsLock());
    // Six seconds are enough for the close to be accepted but too few to earn the reward; the
    // second run below waits sixteen.
    StepSeconds(6);
    ASSERT_TRUE(network().PressClose());  // closed early
    Step(2);
    EXPECT_EQ(heard, std::vector<AdCallbackState>{AdCallbackState::Opening}) << "no reward";
    EXPECT_FALSE(engine::AudioListener::pause());

    network().rewardAfterClose = true;  // the reward is reported after the close
    // There is no second RequestAll: the slot has to refill by itself after the close, within
    // these two seconds.
    StepSeconds(2);
    ShowReward();
    StepSeconds(16);
    ASSERT_TRUE(network().PressClose());
    Step(3);
    EXPECT_EQ(heard, (std::vector<AdCallbackState>{AdCallbackState::Opening, AdCallbackState::Success}));
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_FALSE(Pellix::Util::BackKeySystem::IsLock());
}

TEST_F(AdsManagerTest, WithoutAdsEveryRewardIsGrantedAtOnce) {
    ads->adSettings.useAd = false;
    // Init runs again because the fixture's own call came before the setting changed.
    ads->Init(&listener);
    std::vector<AdCallbackState> got;
    ads->Show("reward", [&](AdCallbackState s) { got.push_back(s); });
    // No frame is stepped in between, so Success must have been reported inside Show itself.
    EXPECT_EQ(got, std::vector<AdCallbackState>{AdCallbackState::Success});
}

TEST_F(AdsManagerTest, TheSceneChangeInterstitialShowsOnlyOnceLoadedAndAppOpenSkipsTheReturn) {
    ads->Show("3", {});  // right after start-up nothing is loaded: it asks for one
    Step();
    EXPECT_FALSE(network().isShowingFullScreenAd());
    StepSeconds(2);
    ads->Show("3", {});
    Step(2);
    EXPECT_TRUE(network().isShowingFullScreenAd());
    StepSeconds(6);
    ASSERT_TRUE(network().PressClose());
    Step(2);
    EXPECT_TRUE(AdController::isOnceLockAppOpen);

    // Coming back to the foreground right after the interstitial does not show an app-open ad.
    ads->adController->appOpenAds.front()->Request();
    StepSeconds(2);
    services->config().noAppOpenAdAtLaunch = false;
    network().NotifyAppState(engine::AppState::Foreground);
    Step(2);
    EXPECT_FALSE(network().isShowingFullScreenAd());
    // The first return uses up the one-time lock, which is why the second one gets its ad.
    EXPECT_FALSE(AdController::isOnceLockAppOpen);
    network().NotifyAppState(engine::AppState::Foreground);
    Step(2);
    EXPECT_TRUE(network().isShowingFullScreenAd()) << "the next return does";
}

}  // namespace
