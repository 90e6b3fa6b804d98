// Building the ORandom lookup table: entries per weight, lightest weight first, then a Fisher-Yates shuffle.
#include "game/foundation/ORandom.h"

#include "engine/core/Debug.h"
#include "game/foundation/internal/PickReport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

namespace Pellix::Util {

ORandom::ORandom(const std::vector<float>& percents, std::optional<uint64_t> shuffleSeed) {
    std::vector<RandomData> weights;
    weights.reserve(percents.size());
    for (size_t i = 0; i < percents.size(); ++i) weights.push_back({static_cast<int>(i), percents[i]});
    std::stable_sort(weights.begin(), weights.end(),
                     [](const RandomData& a, const RandomData& b) { return a.percent < b.percent; });

    for (const RandomData& weight : weights) {
        float entries = std::floor(std::min(weight.percent, 100.0f) * 1000.0f);
        if (!(entries >= 1.0f)) continue;  // also skips NaN
        indexes.insert(indexes.end(), static_cast<size_t>(entries), weight.index);
    }
    if (indexes.empty()) {
        engine::Debug::LogError("ORandom: no weight is at least 0.001%; every pick gives no outcome (-1)");
        indexes.push_back(NoOutcome);
    }

    // Fisher-Yates from the end with a generator of its own, seeded by the clock unless a seed is given.
    auto now = std::chrono::system_clock::now().time_since_epoch().count();
    std::mt19937_64 shuffler(shuffleSeed ? *shuffleSeed : static_cast<uint64_t>(now));
    for (size_t n = indexes.size(); n >= 2; --n) {
        size_t k = std::uniform_int_distribution<size_t>(0, n - 1)(shuffler);
        std::swap(indexes[k], indexes[n - 1]);
    }
    draw = std::uniform_int_distribution<size_t>(0, indexes.size() - 1);
}

ORandom::ORandom(float percent, std::optional<uint64_t> shuffleSeed)
    : ORandom(std::vector<float>{percent, 100.0f - percent}, shuffleSeed) {}

void ORandom::DebugPickIndex(int count) {
    std::map<int, int> hits;
    for (int i = 0; i < count; ++i) ++hits[PickIndex()];
    internal::LogPickShares(hits, count);
}

}  // namespace Pellix::Util
