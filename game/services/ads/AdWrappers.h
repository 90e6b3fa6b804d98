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

// What the three full-screen wrappers share: the slot, the loaded ad and the pending callback.
class CustomFullScreenAd {
public:
    CustomFullScreenAd(AdUnit unit, const AdSettings* settings) : adUnit(std::move(unit)), adSettings(settings) {}
    virtual ~CustomFullScreenAd();
    CustomFullScreenAd(const CustomFullScreenAd&) = delete;
    CustomFullScreenAd& operator=(const CustomFullScreenAd&) = delete;

    AdUnit adUnit;
    const AdSettings* adSettings;
    std::shared_ptr<engine::FullScreenAd> ad;
    AdCallback callback;

protected:
    // Network answers and ad events reach the wrapper only while it exists.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class CustomInterstitialAd : public CustomFullScreenAd {
public:
    using CustomFullScreenAd::CustomFullScreenAd;
    void Request();
    void Show(AdCallback callback);

    bool isLoadingAd = false;

private:
    void Attach();
};

class CustomRewardedAd : public CustomFullScreenAd {
public:
    using CustomFullScreenAd::CustomFullScreenAd;
    void Request();
    void Show(AdCallback callback);

    bool isLoadingAd = false;
    bool isAdClosed = true;

private:
    void Attach();
};

class CustomAppOpenAd : public CustomFullScreenAd {
public:
    static constexpr double APPOPEN_TIMEOUT = 4.0 * 3600.0;

    using CustomFullScreenAd::CustomFullScreenAd;
    // Not locked by a full-screen ad, loaded, showable and not past its expiry.
    bool IsAdAvailable() const;
    void Request();
    void Show(AdCallback callback);

    double expireTime = 0;

private:
    void Attach();
};

}  // namespace Pellix::Ad
