// The ad consent service: updates what this player has agreed to, says whether ads may be
// requested, and shows the consent form when the player's region requires one.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;  // true: no form is shown, ads stay non-personalised
};

struct FormError {
    int errorCode = 0;
    std::string message;
};

class IConsentService {
public:
    using Answer = std::function<void(std::optional<FormError>)>;
    virtual ~IConsentService() = default;

    virtual void Update(ConsentRequestParameters parameters, Answer answer) = 0;
    virtual ConsentStatus consentStatus() const = 0;
    virtual bool CanRequestAds() const = 0;
    virtual bool isConsentFormAvailable() const = 0;
    // Shows the form when consent is required and not obtained yet; answers when it is dismissed
    // (at once, with no error, when no form is needed).
    virtual void LoadAndShowConsentFormIfRequired(Answer answer) = 0;
    // Forgets the consent state (tests and a privacy reset).
    virtual void Reset() = 0;
};

}  // namespace engine
