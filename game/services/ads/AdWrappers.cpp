/*
 * Loads, shows and reloads the ads of the slots. On the full-screen path, Request asks the
 * network, the answer stores the ad and calls Attach to hook its events, Show presents it, and
 * closing it requests the next one. Interstitial and rewarded ads also report opening and closing
 * to AdController, which pauses the game and holds back app-open ads. Answers can arrive after a
 * wrapper is gone: full-screen wrappers wrap their handlers in Guarded, while the banner clears
 * its listeners in Destroy.
 */
#include "game/services/ads/AdWrappers.h"

#include "game/services/ads/AdController.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/services/Services.h"

namespace Pellix::Ad {

engine::IAdNetwork* Network() {
    engine::Services* s = engine::Services::Current();
    // Null while no engine services exist; each Request checks this and then loads nothing.
    return s ? &s->adNetwork() : nullptr;
}

std::string UnitIdFor(const AdUnit& unit, const AdSettings& settings, engine::AdFormat format) {
    if (settings.isAdLive) return unit.androidId;
    engine::IAdNetwork* n = Network();
    return n ? n->TestUnitId(format) : std::string();
}

namespace {
// Runs `fn` only while the wrapper that made it is alive.
template <class Fn>
auto Guarded(const std::shared_ptr<bool>& alive, Fn fn) {
    // Only the flag's existence counts, not its value. alive_ goes away with the wrapper, lock()
    // then returns null, and `fn` with its captured `this` is not run. A shared_ptr here would
    // keep the flag alive and defeat the check.
    std::weak_ptr<bool> weak = alive;
    return [weak, fn](auto&&... args) {
        if (weak.lock()) fn(std::forward<decltype(args)>(args)...);
    };
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Banner
// ---------------------------------------------------------------------------------------------
void CustomBannerView::Request() {
    // The old banner goes first and height 0 is announced, even without a network, so listeners do
    // not keep space for a banner that is no longer there. The real height follows once the new
    // one has loaded.
    Destroy();
    bannerHeight = 0;
    AdController::AdBanner(0);
    engine::IAdNetwork* n = Network();
    if (!n) return;
    banner = n->CreateBanner(UnitIdFor(adUnit, *adSettings, engine::AdFormat::Banner), engine::AdSize::Banner(),
                             engine::AdPosition::TopLeft);
    isLoadingAd = true;
    isLoadedAd = false;
    // A raw pointer on purpose: the handler is stored in the banner itself, and a captured
    // shared_ptr would make the banner keep itself alive.
    engine::BannerView* view = banner.get();
    banner->OnBannerAdLoaded.Add([this, view] {
        bannerHeight = view->GetHeightInPixels();
        isLoadingAd = false;
        isLoadedAd = true;
        AdController::AdBanner(bannerHeight);
    });
    banner->OnBannerAdLoadFailed.Add([this](engine::AdError) { isLoadingAd = false; });
    banner->LoadAd();
}

void CustomBannerView::Destroy() {
    if (banner) {
        // The handlers capture a plain `this`, so they are removed before the banner is let go; a
        // late event then finds nothing to call.
        banner->OnBannerAdLoaded.Clear();
        banner->OnBannerAdLoadFailed.Clear();
        banner->Destroy();
        banner.reset();
    }
    isLoadedAd = false;
    isLoadingAd = false;
}

CustomFullScreenAd::~CustomFullScreenAd() {
    if (ad) ad->Destroy();
}

// ---------------------------------------------------------------------------------------------
// Interstitial
// ---------------------------------------------------------------------------------------------
void CustomInterstitialAd::Request() {
    // A showable ad or a running load makes this a no-op, so repeated calls cost nothing. An ad
    // that can no longer be shown is replaced.
    if ((ad && ad->CanShowAd()) || isLoadingAd) return;
    engine::IAdNetwork* n = Network();
    if (!n) return;
    isLoadingAd = true;
    if (ad) {
        ad->Destroy();
        ad.reset();
    }
    n->LoadInterstitial(UnitIdFor(adUnit, *adSettings, engine::AdFormat::Interstitial),
                        Guarded(alive_, [this](std::shared_ptr<engine::FullScreenAd> loaded,
                                               std::optional<engine::AdError> error) {
                            // Reset before the error check; otherwise one failed load would block
                            // every later Request. A failure is not retried here, only by the next
                            // Request or Show.
                            isLoadingAd = false;
                            if (error || !loaded) return;
                            ad = std::move(loaded);
                            Attach();
                        }));
}

void CustomInterstitialAd::Attach() {
    ad->OnAdFullScreenContentOpened.Add(Guarded(alive_, [this] {
        // Opening leaves the callback in place because the same caller still gets Success on
        // close.
        if (callback) callback(AdCallbackState::Opening);
        AdController::AdPause(true);
    }));
    ad->OnAdFullScreenContentClosed.Add(Guarded(alive_, [this] {
        AdController::AdPause(false);
        Request();
        // Taken out before it runs, so a callback that calls Show again can store a new one
        // without it being cleared afterwards.
        if (auto cb = std::exchange(callback, nullptr)) cb(AdCallbackState::Success);
    }));
}

void CustomInterstitialAd::Show(AdCallback cb) {
    if (!ad || !ad->CanShowAd()) {
        Request();
        return;
    }
    callback = std::move(cb);
    ad->Show();
}

// ---------------------------------------------------------------------------------------------
// Rewarded
// ---------------------------------------------------------------------------------------------
void CustomRewardedAd::Request() {
    if ((ad && ad->CanShowAd()) || isLoadingAd) return;
    engine::IAdNetwork* n = Network();
    if (!n) return;
    isLoadingAd = true;
    n->LoadRewarded(UnitIdFor(adUnit, *adSettings, engine::AdFormat::Rewarded),
                    Guarded(alive_, [this](std::shared_ptr<engine::FullScreenAd> loaded,
                                           std::optional<engine::AdError> error) {
                        isLoadingAd = false;
                        if (error || !loaded) {
                            // A callback may still be waiting if the last ad was closed before a
                            // reward came; a failed reload ends it with Fail.
                            if (auto cb = std::exchange(callback, nullptr)) cb(AdCallbackState::Fail);
                            return;
                        }
                        ad = std::move(loaded);
                        Attach();
                    }));
}

void CustomRewardedAd::Attach() {
    ad->OnAdFullScreenContentOpened.Add(Guarded(alive_, [this] {
        if (callback) callback(AdCallbackState::Opening);
        isAdClosed = false;
        AdController::AdPause(true);
    }));
    ad->OnAdFullScreenContentClosed.Add(Guarded(alive_, [this] {
        // Closing alone gives no Success, unlike an interstitial: only the reward handler in Show
        // does.
        isAdClosed = true;
        AdController::AdPause(false);
        Request();
    }));
}

void CustomRewardedAd::Show(AdCallback cb) {
    if (ad && ad->CanShowAd()) {
        callback = std::move(cb);
        ad->Show(Guarded(alive_, [this](engine::Reward) {
            // The reward may arrive before or after the close. Before it, isAdClosed is false and
            // the pause lasts until the ad closes; after it, the pause is lifted again before the
            // caller is told.
            if (isAdClosed) AdController::AdPause(false);
            if (auto pending = std::exchange(callback, nullptr)) pending(AdCallbackState::Success);
        }));
        return;
    }
    // `cb` is not kept, so the ad does not open by itself once loaded; the player has to ask
    // again.
    if (cb) cb(AdCallbackState::Loading);
    Request();
}

// ---------------------------------------------------------------------------------------------
// App open
// ---------------------------------------------------------------------------------------------
bool CustomAppOpenAd::IsAdAvailable() const {
    // An ad loaded at 100 s gets expireTime 100 + 14400 = 14500 and counts as unavailable from
    // that second on, even if the network would still show it.
    return !AdController::isLockAppOpen && ad && ad->CanShowAd() &&
           engine::Time::realtimeSinceStartupAsDouble() < expireTime;
}

void CustomAppOpenAd::Request() {
    engine::IAdNetwork* n = Network();
    if (!n) return;
    // There is no loading flag here, and the current ad is dropped even if showable, so nothing is
    // available until the answer arrives.
    if (ad) {
        ad->Destroy();
        ad.reset();
    }
    n->LoadAppOpen(UnitIdFor(adUnit, *adSettings, engine::AdFormat::AppOpen), adSettings->screenOrientation,
                   Guarded(alive_, [this](std::shared_ptr<engine::FullScreenAd> loaded,
                                          std::optional<engine::AdError> error) {
                       if (error || !loaded) {
                           engine::Debug::Log("ads Load :" + (error ? error->message : std::string("no ad")));
                           return;
                       }
                       ad = std::move(loaded);
                       expireTime = engine::Time::realtimeSinceStartupAsDouble() + APPOPEN_TIMEOUT;
                       Attach();
                   }));
}

void CustomAppOpenAd::Attach() {
    ad->OnAdFullScreenContentClosed.Add(Guarded(alive_, [this] { Request(); }));
    ad->OnAdFullScreenContentFailed.Add(Guarded(alive_, [this](engine::AdError error) {
        engine::Debug::Log("ads Handle :" + error.message);
        Request();
    }));
}

void CustomAppOpenAd::Show(AdCallback cb) {
    if (!IsAdAvailable()) {
        Request();
        return;
    }
    // Tested after availability, so the once-lock is used up only when an ad would really have
    // opened. The ad itself is kept for the next call.
    if (AdController::isOnceLockAppOpen) {
        AdController::isOnceLockAppOpen = false;
        return;
    }
    callback = std::move(cb);
    ad->Show();
}

}  // namespace Pellix::Ad
