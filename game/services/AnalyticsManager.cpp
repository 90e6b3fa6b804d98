/*
 * Asks the analytics service to check its dependencies at start and keeps the default app once
 * they are available. On another status it logs an error and app stays null.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/core/Debug.h"
#include "engine/services/Services.h"

void AnalyticsManager::Start() {
    engine::Services* services = engine::Services::Current();
    if (!services) return;
    // The answer may arrive after this object is destroyed, so the callback checks a reference.
    engine::Ref<AnalyticsManager> self = this;
    services->analytics().CheckAndFixDependencies([self, services](engine::DependencyStatus status) {
        AnalyticsManager* m = self.get();
        if (!m) return;
        if (status == engine::DependencyStatus::Available) {
            m->app = services->analytics().DefaultInstance();
        } else {
            engine::Debug::LogError("Could not resolve all analytics dependencies: " +
                                    std::string(engine::DependencyStatusName(status)));
        }
    });
}
