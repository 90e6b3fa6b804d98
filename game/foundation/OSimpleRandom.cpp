// OSimpleRandom draws from the engine's random source, so seeded runs repeat their picks.
#include "game/foundation/OSimpleRandom.h"

#include "engine/core/Random.h"
#include "game/foundation/internal/PickReport.h"

#include <map>

namespace Pellix::Util {

bool OSimpleRandom::Pick() const { return engine::Random::Range(0.0f, 100.0f) < percent; }

void OSimpleRandom::DebugPick(int count) const {
    std::map<int, int> hits;
    for (int i = 0; i < count; ++i) ++hits[Pick() ? 1 : 0];
    internal::LogPickShares(hits, count);
}

}  // namespace Pellix::Util
