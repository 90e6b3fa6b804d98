// Ad slots from the tables, the ad alerts, and the ads that follow the loading screen.
#include "game/services/AppAdsManager.h"

#include "engine/loc/Localization.h"
#include "game/data/DataManager.h"
#include "game/flow/ScreenFaderManager.h"
#include "game/foundation/Singleton.h"
#include "game/services/ads/AdsManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIPopupAlert.h"

using Pellix::Ad::AdsManager;
using Pellix::Ad::AdType;
using Pellix::Ad::AdUnit;
using Pellix::Manager::FadeType;
using Pellix::Manager::ScreenFaderManager;

void AppAdsManager::Awake() {
    Pellix::Util::ClaimPersistentInstance(Instance, this);
}

void AppAdsManager::Start() {
    if (Instance.get() != this) return;  // a refused copy on its way out
    ScreenFaderManager::RegisterHandler(this);
    registered_ = true;
}

void AppAdsManager::OnDestroy() {
    if (registered_) ScreenFaderManager::UnregisterHandler(this);
    registered_ = false;
}

void AppAdsManager::Init() {
    if (AdsManager* ads = AdsManager::Instance) ads->Init(this);
}

std::vector<AdUnit> AppAdsManager::CreateAdUnits() {
    std::vector<AdUnit> units;
    DataManager* data = DataManager::Instance;
    if (!data) return units;
    for (const AdUnitData& row : data->AdUnitDatas()) {
        // An unknown kind reads as None, which the controller skips.
        AdType type = row.adType >= 0 && row.adType <= static_cast<int>(AdType::Banner)
                          ? static_cast<AdType>(row.adType)
                          : AdType::None;
        units.push_back({row.id, type, row.androidId, row.iOSId});
    }
    return units;
}

void AppAdsManager::ShowAlert(const char* term) {
    PopupManager* popups = PopupManager::Instance;
    if (!popups) return;
    PopupAlertSetting setting;
    setting.message = engine::Localization::GetTranslation(term);
    setting.disableNo = true;  // a notice: one button to close it
    popups->ShowAlert(std::move(setting));
}

void AppAdsManager::LoadingAd() {
    ShowAlert("LoadingAdMsg");
}

void AppAdsManager::NetworkError() {
    ShowAlert("NetErrorMsg");
}

void AppAdsManager::FadeStarted(FadeType) {}

void AppAdsManager::FadeEnded(FadeType fadeType) {
    AdsManager* ads = AdsManager::Instance;
    if (!ads) return;
    // Without the slot in the tables there is no scene-change ad (and no alert about one).
    if (fadeType == FadeType::Loading && ads->GetAdUnit(kSceneChangeAdUnitId))
        ads->Show(kSceneChangeAdUnitId, {});
    ads->SetActiveBanner(true);
}
