/*
 * Sorts the ad units into one list of wrappers per kind and routes each request or show to the
 * wrapper with the same unit id. Wrappers report back through the static AdPause and AdBanner,
 * which set the app-open locks and raise events for listeners such as AdsManager. The settings
 * pointer is shared with the wrappers, so the settings must outlive the controller.
 */
#include "game/services/ads/AdController.h"

namespace Pellix::Ad {

AdController::AdController(const AdSettings* settings, const std::vector<AdUnit>& adUnits) : adSettings(settings) {
    if (!adSettings->useAd) return;
    for (const AdUnit& unit : adUnits) {
        switch (unit.adType) {
            case AdType::Reward: rewardedAds.push_back(std::make_unique<CustomRewardedAd>(unit, settings)); break;
            case AdType::Interstitial:
                interstitialAds.push_back(std::make_unique<CustomInterstitialAd>(unit, settings));
                break;
            case AdType::AppOpen: appOpenAds.push_back(std::make_unique<CustomAppOpenAd>(unit, settings)); break;
            case AdType::Banner: bannerViews.push_back(std::make_unique<CustomBannerView>(unit, settings)); break;
            case AdType::None: break;
        }
    }
}

// Banners are left out: loading one also puts it on screen, so they wait for Request or
// SetActiveBanner.
void AdController::RequestAll() {
    if (!adSettings->useAd) return;
    for (auto& a : appOpenAds) a->Request();
    for (auto& a : rewardedAds) a->Request();
    for (auto& a : interstitialAds) a->Request();
}

void AdController::Request(const AdUnit* unit) {
    if (!adSettings->useAd || !unit) return;
    for (auto& a : bannerViews)
        if (a->adUnit.id == unit->id) return a->Request();
    for (auto& a : appOpenAds)
        if (a->adUnit.id == unit->id) return a->Request();
    for (auto& a : rewardedAds)
        if (a->adUnit.id == unit->id) return a->Request();
    for (auto& a : interstitialAds)
        if (a->adUnit.id == unit->id) return a->Request();
}

void AdController::Show(const AdUnit* unit, AdCallback callback) {
    // Checked before the null test, so with ads off even an unknown slot counts as a success and
    // the caller grants its reward.
    if (!adSettings->useAd) {
        if (callback) callback(AdCallbackState::Success);
        return;
    }
    if (!unit) {
        if (callback) callback(AdCallbackState::Fail);
        return;
    }
    if (unit->adType == AdType::Banner) return;
    for (auto& a : appOpenAds)
        if (a->adUnit.id == unit->id) return a->Show(std::move(callback));
    for (auto& a : rewardedAds)
        if (a->adUnit.id == unit->id) return a->Show(std::move(callback));
    for (auto& a : interstitialAds)
        if (a->adUnit.id == unit->id) return a->Show(std::move(callback));
    if (callback) callback(AdCallbackState::Fail);
}

void AdController::SetActiveBanner(bool isActive) {
    for (auto& b : bannerViews) {
        if (isActive) b->Request();
        else b->Destroy();
    }
}

void AdController::ShowAppOpen() {
    if (!appOpenAds.empty()) appOpenAds.front()->Show({});
}

void AdController::AdPause(bool isPause) {
    // Two locks with different lifetimes. isLockAppOpen ends when the ad closes; the once-lock
    // stays set until CustomAppOpenAd::Show uses it up. The return to the foreground after an
    // interstitial therefore shows no app-open ad, but the next return may.
    if (isPause) isOnceLockAppOpen = true;
    isLockAppOpen = isPause;
    OnAdPause.Invoke(isPause);
}

void AdController::AdBanner(float height) { OnAdBanner.Invoke(height); }

}  // namespace Pellix::Ad
