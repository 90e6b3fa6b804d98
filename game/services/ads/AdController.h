// Drives the ad network for every ad slot: one wrapper per slot by kind, loading ahead, showing,
// and the locks that keep an app-open ad from following another full-screen ad.
#pragma once

#include "game/services/ads/AdWrappers.h"

#include "engine/core/Event.h"

#include <memory>
#include <vector>

namespace Pellix::Ad {

class AdController {
public:
    static inline engine::Event<void(bool)> OnAdPause;
    static inline engine::Event<void(float)> OnAdBanner;
    static inline bool isLockAppOpen = false;
    static inline bool isOnceLockAppOpen = false;

    AdController(const AdSettings* settings, const std::vector<AdUnit>& adUnits);

    void RequestAll();
    void Request(const AdUnit* unit);
    void Show(const AdUnit* unit, AdCallback callback);
    void SetActiveBanner(bool isActive);
    // Shows the first app-open slot (the app came back to the foreground).
    void ShowAppOpen();

    static void AdPause(bool isPause);
    static void AdBanner(float height);

    const AdSettings* adSettings;
    std::vector<std::unique_ptr<CustomBannerView>> bannerViews;
    std::vector<std::unique_ptr<CustomAppOpenAd>> appOpenAds;
    std::vector<std::unique_ptr<CustomRewardedAd>> rewardedAds;
    std::vector<std::unique_ptr<CustomInterstitialAd>> interstitialAds;
};

}  // namespace Pellix::Ad
