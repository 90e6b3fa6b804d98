// Starts the analytics service: checks its dependencies and keeps its app object when available.
#pragma once

#include "game/foundation/Singleton.h"

#include "engine/services/AnalyticsService.h"

class AnalyticsManager : public Pellix::Util::PersistentSingleton<AnalyticsManager> {
public:
    const engine::AnalyticsApp* app = nullptr;
    void Start() override;
};
