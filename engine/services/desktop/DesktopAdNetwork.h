// The ad network on the desktop: loads take a short random time and fill by the configured rate
// (or as the ads switch or the test hook says); a shown full-screen ad is an AdScreen in the game
// window that raises the network's events as the child watches and closes it.
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <vector>

#include "engine/services/AdNetwork.h"
#include "engine/services/AdScreen.h"
#include "engine/services/ServiceDispatcher.h"
#include "engine/services/ServicesConfig.h"

namespace engine {

class Engine;

class DesktopAdNetwork final : public IAdNetwork {
public:
    DesktopAdNetwork(Engine& engine, const ServicesConfig& config, ServiceDispatcher& dispatcher);
    ~DesktopAdNetwork() override;

    void Initialize(std::function<void()> onComplete) override;
    void LoadInterstitial(const std::string& unitId, LoadAnswer answer) override;
    void LoadRewarded(const std::string& unitId, LoadAnswer answer) override;
    void LoadAppOpen(const std::string& unitId, ScreenOrientation orientation, LoadAnswer answer) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    std::string TestUnitId(AdFormat format) const override;
    bool isShowingFullScreenAd() const override { return showing_.has_value(); }
    void NotifyAppState(AppState state) override;

    // Test hook: the outcomes of the next loads, in request order, ahead of the ads switch.
    void SetNextLoadOutcomes(std::vector<AdsOutcome> outcomes);
    // Some platforms report a rewarded ad's reward after it closed; true delivers it that way.
    bool rewardAfterClose = false;

    // The ad screen up now, to draw; nullopt when no full-screen ad shows.
    std::optional<AdScreenView> ActiveScreenView() const;
    // Presses the ad screen's close button; false when no ad shows or the button is not visible yet.
    bool PressClose();
    // Loaded banners that are not hidden, to draw (their size in pixels is on the view).
    std::vector<std::shared_ptr<BannerView>> VisibleBanners() const;
    bool isInitialized() const { return initialized_; }
    int shownCount(AdFormat format) const { return shown_[static_cast<int>(format)]; }
    // Whether the first scene change after launch happened (app-open ads wait for it).
    bool launchOver() const { return sceneLoads_ >= 2; }

    // Per frame, before answers are delivered: advances the ad screen and reports its events.
    void Tick();

protected:
    bool CanShow(const FullScreenAd& ad) const override;
    void ShowAd(const std::shared_ptr<FullScreenAd>& ad,
                std::function<void(Reward)> onUserEarnedReward) override;
    void LoadBanner(const std::shared_ptr<BannerView>& banner) override;
    void DestroyBanner(BannerView& banner) override;

private:
    struct Showing {
        std::shared_ptr<FullScreenAd> ad;
        AdScreen screen;
        std::function<void(Reward)> onUserEarnedReward;
    };
    // The outcome of a load asked for now: nullopt when it fills.
    std::optional<AdError> DecideLoad(const std::string& unitId);
    double LoadSeconds() const;
    void LoadFullScreen(AdFormat format, const std::string& unitId, LoadAnswer answer);
    double now() const;

    Engine& engine_;
    const ServicesConfig& config_;
    ServiceDispatcher& dispatcher_;
    std::deque<AdsOutcome> nextOutcomes_;
    std::vector<std::weak_ptr<FullScreenAd>> ads_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    std::optional<Showing> showing_;
    std::array<int, 4> shown_{};
    bool initialized_ = false;
    int sceneLoads_ = 0;
    uint64_t sceneLoadedToken_ = 0;
};

}  // namespace engine
