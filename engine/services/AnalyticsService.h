// The analytics service: a dependency check that answers with a status, and the default app object
// once the check said Available.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdating = 5,
    UnavailableUpdaterequired = 6,
    UnavailableOther = 7,
};
const char* DependencyStatusName(DependencyStatus status);

struct AnalyticsApp {
    std::string name;
};

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) = 0;
    // nullptr until a dependency check answered Available.
    virtual const AnalyticsApp* DefaultInstance() const = 0;
};

}  // namespace engine
