// The game's entry point to ads: slots from the listener, showing by slot, banners, and pausing
// the game (back key, audio) while a full-screen ad is up. Only Opening and Success reach a
// caller; a failed or not-yet-loaded ad becomes the listener's alert instead.
#pragma once

#include "game/services/ads/AdController.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace Pellix::Ad {

class AdsManager : public engine::Behaviour {
public:
    static inline engine::Ref<AdsManager> Instance;

    AdSettings adSettings;
    std::unique_ptr<AdController> adController;
    IAdsListener* adsListener = nullptr;
    std::vector<AdUnit> adUnits;

    void Fields(engine::FieldVisitor& v) override { MARVASK_FIELD(v, adSettings); }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Init(IAdsListener* listener);
    void RequestAll();
    void Request(const AdUnit* unit);
    void Show(const AdUnit* unit, AdCallback callback);
    void Show(const std::string& adUnitId, AdCallback callback);
    void SetActiveBanner(bool isActive);
    const AdUnit* GetAdUnit(const std::string& id) const;
    const AdUnit* GetAppOpenAdUnit() const;
    const std::vector<AdUnit>& AdUnits() const { return adUnits; }

private:
    void EnsureController();
    void HandlerAdPause(bool isPause);
    void HandlerAppState(engine::AppState state);
    uint64_t pauseToken_ = 0;
    uint64_t appStateToken_ = 0;
};

}  // namespace Pellix::Ad
