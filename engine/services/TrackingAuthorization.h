// The tracking-authorization prompt (app tracking transparency): asks once, answers with a status.
#pragma once

#include <functional>

namespace engine {

enum class TrackingStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

class ITrackingAuthorization {
public:
    virtual ~ITrackingAuthorization() = default;
    virtual void RequestTrackingAuthorization(std::function<void(TrackingStatus)> answer) = 0;
    virtual TrackingStatus trackingStatus() const = 0;
};

}  // namespace engine
