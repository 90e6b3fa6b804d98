// The platform services of one run, reached through Services::Current(): game service, ad network,
// consent, tracking authorization, review and analytics. It joins the frame loop and delivers every
// service answer at frame start, on the main thread.
//
//     engine::ServicesConfig config;           // from --offline and --ads=fill|nofill|offline
//     engine::Services services(engine, config);
//     engine::Services::Current()->gameService().Authenticate([](engine::SignInStatus s) { ... });
#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/services/ServiceDispatcher.h"
#include "engine/services/ServicesConfig.h"
#include "engine/services/desktop/DesktopAdNetwork.h"
#include "engine/services/desktop/DesktopAppServices.h"
#include "engine/services/desktop/DesktopGameService.h"

namespace engine {

class Services final : public EngineSystem {
public:
    // Saved games go to <persistent data folder>/cloud/.
    Services(Engine& engine, ServicesConfig config);
    ~Services() override;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The services of the running program, or nullptr when none were made.
    static Services* Current();

    IGameService& gameService() { return gameService_; }
    IAdNetwork& adNetwork() { return adNetwork_; }
    IConsentService& consent() { return consent_; }
    ITrackingAuthorization& tracking() { return tracking_; }
    IReviewService& review() { return review_; }
    IAnalyticsService& analytics() { return analytics_; }

    // The desktop implementations, for the window (ad screen, banners) and for tests.
    DesktopGameService& desktopGameService() { return gameService_; }
    DesktopAdNetwork& desktopAdNetwork() { return adNetwork_; }
    DesktopConsentService& desktopConsent() { return consent_; }
    DesktopReviewService& desktopReview() { return review_; }

    // The settings are read when each answer is made, so changes apply to later answers.
    ServicesConfig& config() { return config_; }
    ServiceDispatcher& dispatcher() { return dispatcher_; }

    void OnFrameStart() override;

private:
    Engine& engine_;
    ServicesConfig config_;
    ServiceDispatcher dispatcher_;
    DesktopGameService gameService_;
    DesktopAdNetwork adNetwork_;
    DesktopConsentService consent_;
    DesktopTrackingAuthorization tracking_;
    DesktopReviewService review_;
    DesktopAnalyticsService analytics_;
    Services* previous_ = nullptr;
};

}  // namespace engine
