/*
 * Connects the ad controller with the rest of the game. Init builds the slots and the controller,
 * and calls from the game are passed down to it. Two subscriptions made in Start lead back: ad
 * pauses lock the back key and the audio, and a return to the foreground tries an app-open ad.
 * OnDestroy removes both.
 */
#include "game/services/ads/AdsManager.h"

#include "game/foundation/BackKeySystem.h"
#include "game/foundation/Singleton.h"
#include "game/foundation/SystemUtil.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace Pellix::Ad {

void AdsManager::Awake() { Pellix::Util::ClaimPersistentInstance(Instance, this); }

void AdsManager::Start() {
    // OnAdPause is static and can outlive this manager, so the handlers check a Ref instead of
    // capturing `this`.
    engine::Ref<AdsManager> self = this;
    pauseToken_ = AdController::OnAdPause.Add([self](bool pause) {
        if (AdsManager* m = self.get()) m->HandlerAdPause(pause);
    });
    if (engine::IAdNetwork* n = Network()) {
        appStateToken_ = n->appStateChanged.Add([self](engine::AppState state) {
            if (AdsManager* m = self.get()) m->HandlerAppState(state);
        });
    }
}

void AdsManager::OnDestroy() {
    if (pauseToken_) AdController::OnAdPause.Remove(pauseToken_);
    // The network is looked up again because the services may already be gone at this point.
    if (appStateToken_)
        if (engine::IAdNetwork* n = Network()) n->appStateChanged.Remove(appStateToken_);
}

void AdsManager::Init(IAdsListener* listener) {
    adsListener = listener;
    // Replacing the list invalidates pointers handed out earlier by GetAdUnit and
    // GetAppOpenAdUnit.
    adUnits = listener ? listener->CreateAdUnits() : std::vector<AdUnit>{};
    adController = std::make_unique<AdController>(&adSettings, adUnits);
}

void AdsManager::EnsureController() {
    // Without an earlier Init the listener is null and there are no slots: with ads on, a Show
    // then ends in Fail and no alert appears.
    if (!adController) Init(adsListener);
}

void AdsManager::RequestAll() {
    EnsureController();
    adController->RequestAll();
}

void AdsManager::Request(const AdUnit* unit) {
    EnsureController();
    adController->Request(unit);
}

void AdsManager::Show(const AdUnit* unit, AdCallback callback) {
    EnsureController();
    // Copied as a raw pointer into the callback, so the listener must outlive any ad still
    // pending.
    IAdsListener* listener = adsListener;
    adController->Show(unit, [callback, listener](AdCallbackState state) {
        if (state == AdCallbackState::Success || state == AdCallbackState::Opening) {
            if (callback) callback(state);
            return;
        }
        // Fail and Loading both end here, and the connection decides the alert: online gives
        // LoadingAd, offline NetworkError.
        if (!listener) return;
        if (Pellix::Util::SystemUtil::InternetReachable()) listener->LoadingAd();
        else listener->NetworkError();
    });
}

void AdsManager::Show(const std::string& adUnitId, AdCallback callback) { Show(GetAdUnit(adUnitId), std::move(callback)); }

void AdsManager::SetActiveBanner(bool isActive) {
    // No controller is created for this; before one exists there is no banner to change.
    if (adController) adController->SetActiveBanner(isActive);
}

const AdUnit* AdsManager::GetAdUnit(const std::string& id) const {
    for (const auto& u : adUnits)
        if (u.id == id) return &u;
    return nullptr;
}

const AdUnit* AdsManager::GetAppOpenAdUnit() const {
    for (const auto& u : adUnits)
        if (u.adType == AdType::AppOpen) return &u;
    return nullptr;
}

void AdsManager::HandlerAdPause(bool isPause) {
    Pellix::Util::BackKeySystem::SetLock(isPause);
    engine::AudioListener::SetPause(isPause);
}

void AdsManager::HandlerAppState(engine::AppState state) {
    if (state == engine::AppState::Foreground && adController) adController->ShowAppOpen();
}

}  // namespace Pellix::Ad
