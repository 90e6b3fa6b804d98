/*
 * Registers the social, review, analytics and ad components with the engine's registry, then the
 * ad scenario commands. A component type added to this group needs its own Register line here, and
 * the call has to come before a scene document that uses these types is read.
 */
#include "game/services/ServiceComponents.h"

#include "game/services/AnalyticsManager.h"
#include "game/services/AppAdsManager.h"
#include "game/services/AppReviewManager.h"
#include "game/services/SocialButton.h"
#include "game/services/SocialManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/adscreen/AdScreenOverlay.h"

#include "engine/core/Document.h"

void RegisterServiceComponents() {
    engine::ComponentRegistry::Register<Pellix::Social::SocialManager>();
    engine::ComponentRegistry::Register<Pellix::Social::SocialButton>();
    engine::ComponentRegistry::Register<Pellix::Manager::AppReviewManager>();
    engine::ComponentRegistry::Register<AnalyticsManager>();
    engine::ComponentRegistry::Register<Pellix::Ad::AdsManager>();
    engine::ComponentRegistry::Register<AppAdsManager>();
    engine::ComponentRegistry::Register<Pellix::Ad::AdScreenOverlay>();
    Pellix::Ad::RegisterAdScenarioCommands();
}
