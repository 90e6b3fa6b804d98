// Desktop consent, tracking-authorization, review and analytics services: they answer like the
// phone services do (a few frames later, on the main thread) and record what was shown.
#pragma once

#include <optional>

#include "engine/services/AnalyticsService.h"
#include "engine/services/ConsentService.h"
#include "engine/services/ReviewService.h"
#include "engine/services/ServiceDispatcher.h"
#include "engine/services/ServicesConfig.h"
#include "engine/services/TrackingAuthorization.h"

namespace engine {

// Consent is not required unless the settings say this player's region needs a form; the form,
// when shown, is answered with the player's agreement.
class DesktopConsentService final : public IConsentService {
public:
    DesktopConsentService(const ServicesConfig& config, ServiceDispatcher& dispatcher)
        : config_(config), dispatcher_(dispatcher) {}

    void Update(ConsentRequestParameters parameters, Answer answer) override;
    ConsentStatus consentStatus() const override { return status_; }
    bool CanRequestAds() const override;
    bool isConsentFormAvailable() const override { return status_ == ConsentStatus::Required; }
    void LoadAndShowConsentFormIfRequired(Answer answer) override;
    void Reset() override;

    int formShownCount() const { return formShown_; }
    const std::optional<ConsentRequestParameters>& lastParameters() const { return lastParameters_; }

private:
    const ServicesConfig& config_;
    ServiceDispatcher& dispatcher_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool obtained_ = false;
    int formShown_ = 0;
    std::optional<ConsentRequestParameters> lastParameters_;
};

// There is no tracking prompt on this platform: the answer is always Authorized.
class DesktopTrackingAuthorization final : public ITrackingAuthorization {
public:
    DesktopTrackingAuthorization(const ServicesConfig& config, ServiceDispatcher& dispatcher)
        : config_(config), dispatcher_(dispatcher) {}
    void RequestTrackingAuthorization(std::function<void(TrackingStatus)> answer) override;
    TrackingStatus trackingStatus() const override { return status_; }

private:
    const ServicesConfig& config_;
    ServiceDispatcher& dispatcher_;
    TrackingStatus status_ = TrackingStatus::NotDetermined;
};

// A review flow needs the network to be requested; launching it records that the prompt was shown.
class DesktopReviewService final : public IReviewService {
public:
    DesktopReviewService(const ServicesConfig& config, ServiceDispatcher& dispatcher)
        : config_(config), dispatcher_(dispatcher) {}
    void RequestReviewFlow(std::function<void(std::shared_ptr<ReviewInfo>, ReviewErrorCode)> answer) override;
    void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info,
                          std::function<void(ReviewErrorCode)> answer) override;

    int shownCount() const { return shown_; }

private:
    const ServicesConfig& config_;
    ServiceDispatcher& dispatcher_;
    int shown_ = 0;
};

class DesktopAnalyticsService final : public IAnalyticsService {
public:
    DesktopAnalyticsService(const ServicesConfig& config, ServiceDispatcher& dispatcher)
        : config_(config), dispatcher_(dispatcher) {}
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) override;
    const AnalyticsApp* DefaultInstance() const override { return available_ ? &app_ : nullptr; }

private:
    const ServicesConfig& config_;
    ServiceDispatcher& dispatcher_;
    AnalyticsApp app_{"[DEFAULT]"};
    bool available_ = false;
};

}  // namespace engine
