// Registration of the scene-flow components.
#include "game/flow/FlowComponents.h"

#include "engine/core/Document.h"
#include "game/flow/AddressableIntroBehaviour.h"
#include "game/flow/AddressableManager.h"
#include "game/flow/AddressableSceneChange.h"
#include "game/flow/AddressablesSelectLoadData.h"
#include "game/flow/IntroController.h"
#include "game/flow/LoadingArt.h"
#include "game/flow/LoadingSceneManager.h"
#include "game/flow/PellixManager.h"
#include "game/flow/SceneChangeManager.h"
#include "game/flow/ScreenFaderManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppAdsManager.h"
#include "game/services/AppReviewManager.h"
#include "game/services/SocialManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/adscreen/AdScreenOverlay.h"

// Adds the scene-flow and platform-service component types to the engine's registry, one call for
// each type. It must run before a scene or prefab document that uses one of these types is read. A
// new flow component needs its own line here and the include of its header above.
void RegisterFlowComponents() {
    engine::ComponentRegistry::Register<AddressableManager>();
    engine::ComponentRegistry::Register<AddressablesSelectLoadData>();
    engine::ComponentRegistry::Register<Pellix::Manager::ScreenFaderManager>();
    engine::ComponentRegistry::Register<Pellix::Manager::PellixManager>();
    engine::ComponentRegistry::Register<SceneChangeManager>();
    engine::ComponentRegistry::Register<AddressableIntroBehaviour>();
    engine::ComponentRegistry::Register<AddressableSceneChange>();
    engine::ComponentRegistry::Register<LoadingSceneManager>();
    // LoadingGear is declared in LoadingArt.h; the type is what gets registered, not the header's
    // name.
    engine::ComponentRegistry::Register<LoadingGear>();
    engine::ComponentRegistry::Register<IntroController>();
    // The platform-service managers the intro scene's manager object carries.
    engine::ComponentRegistry::Register<Pellix::Social::SocialManager>();
    engine::ComponentRegistry::Register<Pellix::Manager::AppReviewManager>();
    engine::ComponentRegistry::Register<AnalyticsManager>();
    // AdsManager and AppAdsManager are separate components and both are needed: IntroController
    // calls Init on AppAdsManager once the tables are read, and RequestAll on AdsManager once the
    // ad network is initialized.
    engine::ComponentRegistry::Register<Pellix::Ad::AdsManager>();
    engine::ComponentRegistry::Register<AppAdsManager>();
    engine::ComponentRegistry::Register<Pellix::Ad::AdScreenOverlay>();
}
