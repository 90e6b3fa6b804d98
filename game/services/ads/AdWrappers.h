// One wrapper per ad slot and kind: it keeps at most one loaded ad and one pending callback and
// turns the network's answers and full-screen events into the game's callback states.
#pragma once

#include "game/services/ads/AdTypes.h"

#include <functional>
#include <memory>

namespace Pellix::Ad {

using AdCallback = std::function<void(AdCallbackState)>;

class CustomBannerView {
public:
    CustomBannerView(AdUnit unit, const AdSettings* settings) : adUnit(std::move(unit)), adSettings(settings) {}
    ~CustomBannerView() { Destroy(); }
    void Request();
    void Destroy();

    AdUnit adUnit;
    const AdSettings* adSettings;
    float bannerHeight = 0;
    std::shared_ptr<engine::BannerView> banner;
    bool isLoadingAd = false;
    bool isLoadedAd = false;
};

class CustomInterstitialAd {
public:
    CustomInterstitialAd(AdUnit unit, const AdSettings* settings) : adUnit(std::move(unit)), adSettings(settings) {}
    ~CustomInterstitialAd();
    void Request();
    void Show(AdCallback callback);

    AdUnit adUnit;
    const AdSettings* adSettings;
    std::shared_ptr<engine::FullScreenAd> ad;
    bool isLoadingAd = false;
    AdCallback callback;

private:
    void Attach();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class CustomRewardedAd {
public:
    CustomRewardedAd(AdUnit unit, const AdSettings* settings) : adUnit(std::move(unit)), adSettings(settings) {}
    ~CustomRewardedAd();
    void Request();
    void Show(AdCallback callback);

    AdUnit adUnit;
    const AdSettings* adSettings;
    std::shared_ptr<engine::FullScreenAd> ad;
    bool isLoadingAd = false;
    bool isAdClosed = true;
    AdCallback callback;

private:
    void Attach();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class CustomAppOpenAd {
public:
    static constexpr double APPOPEN_TIMEOUT = 4.0 * 3600.0;

    CustomAppOpenAd(AdUnit unit, const AdSettings* settings) : adUnit(std::move(unit)), adSettings(settings) {}
    ~CustomAppOpenAd();
    // Not locked by a full-screen ad, loaded, showable and not past its expiry.
    bool IsAdAvailable() const;
    void Request();
    void Show(AdCallback callback);

    AdUnit adUnit;
    const AdSettings* adSettings;
    std::shared_ptr<engine::FullScreenAd> ad;
    double expireTime = 0;
    AdCallback callback;

private:
    void Attach();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Pellix::Ad
