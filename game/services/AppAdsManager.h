// The game's side of the ads: it hands the ad slots of the tables to AdsManager, tells the player
// when an ad is not ready or the network is down, and shows the scene-change ad and the banners
// when the loading screen goes away.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/flow/IScreenFaderHandler.h"
#include "game/services/ads/AdTypes.h"

class AppAdsManager : public engine::Behaviour,
                      public Pellix::Ad::IAdsListener,
                      public Pellix::Manager::IScreenFaderHandler {
public:
    static inline engine::Ref<AppAdsManager> Instance;
    // The interstitial slot shown after every loading screen.
    static inline const std::string kSceneChangeAdUnitId = "3";

    void Awake() override;
    // Runs after every manager of the first scene exists: joins the fader's handlers.
    void Start() override;
    void OnDestroy() override;

    // AdsManager takes this listener and the slots (called by the intro road).
    void Init();

    std::vector<Pellix::Ad::AdUnit> CreateAdUnits() override;
    void LoadingAd() override;
    void NetworkError() override;

    void FadeStarted(Pellix::Manager::FadeType fadeType) override;
    void FadeEnded(Pellix::Manager::FadeType fadeType) override;

private:
    void ShowAlert(const char* term);
    bool registered_ = false;
};
