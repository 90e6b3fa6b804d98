// Desktop consent, tracking, review and analytics answers.
#include "engine/services/desktop/DesktopAppServices.h"

#include "engine/core/Debug.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Consent
// ---------------------------------------------------------------------------------------------

void DesktopConsentService::Update(ConsentRequestParameters parameters, Answer answer) {
    // Recorded at the call, so lastParameters() shows the request even when the update later
    // fails.
    lastParameters_ = parameters;
    dispatcher_.Post(
        [this, parameters, answer = std::move(answer)] {
            if (config_.offline) {
                // The state stays what it was: a player who agreed before may still be asked for ads.
                if (answer) answer(FormError{1, "Network error: consent information could not be updated."});
                return;
            }
            // The under-age tag wins over the region setting: with both set, the status is
            // NotRequired and no form is offered.
            if (parameters.tagForUnderAgeOfConsent || !config_.consentRequired)
                status_ = ConsentStatus::NotRequired;
            else
                status_ = obtained_ ? ConsentStatus::Obtained : ConsentStatus::Required;
            if (answer) answer(std::nullopt);
        },
        config_.latencyFrames);
}

// False while the status is Unknown, so ads have to wait for a first successful Update(), and
// false while a form is still Required.
bool DesktopConsentService::CanRequestAds() const {
    return status_ == ConsentStatus::NotRequired || status_ == ConsentStatus::Obtained;
}

// The status is tested at the call, not when the answer is due. Called before the answer of
// Update() has arrived, this sees the old status and may report no error without showing a form,
// so it belongs in or after that answer.
void DesktopConsentService::LoadAndShowConsentFormIfRequired(Answer answer) {
    if (status_ != ConsentStatus::Required) {
        // Even with nothing to show, the answer goes through the queue, so callers see it arrive
        // the same way in both cases.
        dispatcher_.Post(
            [answer = std::move(answer)] {
                if (answer) answer(std::nullopt);
            },
            0);
        return;
    }
    dispatcher_.Post(
        [this, answer = std::move(answer)] {
            // The status stays Required after this failure, so the form can be requested again
            // once the network is back.
            if (config_.offline) {
                if (answer) answer(FormError{2, "Network error: the consent form could not be loaded."});
                return;
            }
            ++formShown_;
            Debug::Log("consent: form shown, the player agreed");
            // Both values are needed: status_ opens CanRequestAds() now, and obtained_ lets a
            // later Update() restore Obtained.
            obtained_ = true;
            status_ = ConsentStatus::Obtained;
            if (answer) answer(std::nullopt);
        },
        config_.latencyFrames);
}

// Takes effect at once but leaves formShownCount() and lastParameters() alone. An Update() still
// in the queue will set the status again when it is delivered.
void DesktopConsentService::Reset() {
    status_ = ConsentStatus::Unknown;
    obtained_ = false;
}

// ---------------------------------------------------------------------------------------------
// Tracking, review, analytics
// ---------------------------------------------------------------------------------------------

void DesktopTrackingAuthorization::RequestTrackingAuthorization(std::function<void(TrackingStatus)> answer) {
    dispatcher_.Post(
        [this, answer = std::move(answer)] {
            // trackingStatus() stays NotDetermined until this point, and is already up to date
            // inside the callback.
            status_ = TrackingStatus::Authorized;
            if (answer) answer(status_);
        },
        config_.latencyFrames);
}

void DesktopReviewService::RequestReviewFlow(
    std::function<void(std::shared_ptr<ReviewInfo>, ReviewErrorCode)> answer) {
    dispatcher_.Post(
        [this, answer = std::move(answer)] {
            if (!answer) return;
            // The network setting is read at delivery, so going offline during the wait makes the
            // request fail.
            if (config_.offline)
                answer(nullptr, ReviewErrorCode::NetworkError);
            else
                answer(std::make_shared<ReviewInfo>(), ReviewErrorCode::NoError);
        },
        config_.latencyFrames);
}

// Each ReviewInfo is good for one launch. The check runs at delivery, so two launches queued with
// the same info still show one prompt: the first marks it used, the second gets InvalidRequest,
// and shownCount() rises by 1. A null info, as handed out by a failed request, gets InvalidRequest
// too.
void DesktopReviewService::LaunchReviewFlow(std::shared_ptr<ReviewInfo> info,
                                            std::function<void(ReviewErrorCode)> answer) {
    dispatcher_.Post(
        [this, info, answer = std::move(answer)] {
            ReviewErrorCode code = ReviewErrorCode::NoError;
            if (!info || info->used) {
                code = ReviewErrorCode::InvalidRequest;
            } else {
                info->used = true;
                ++shown_;
                Debug::Log("review: prompt shown");
            }
            if (answer) answer(code);
        },
        config_.latencyFrames);
}

void DesktopAnalyticsService::CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) {
    dispatcher_.Post(
        [this, answer = std::move(answer)] {
            // Set before the callback, which can then use DefaultInstance(); until here that
            // returns nullptr. The offline setting is not consulted.
            available_ = true;
            if (answer) answer(DependencyStatus::Available);
        },
        config_.latencyFrames);
}

}  // namespace engine
