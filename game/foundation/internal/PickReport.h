// The debug report of the random helpers: the share of each drawn result, in ascending result order.
#pragma once

#include "engine/core/Debug.h"
#include "engine/core/FloatText.h"

#include <map>
#include <string>

namespace Pellix::Util::internal {

// Logs "{result} : {share}%" for each distinct result; the share is a percent of `draws`.
inline void LogPickShares(const std::map<int, int>& hitsByResult, int draws) {
    for (const auto& [result, hits] : hitsByResult) {
        float share = static_cast<float>(hits) / static_cast<float>(draws) * 100.0f;
        engine::Debug::Log(std::to_string(result) + " : " + engine::ShortestFloatText(share) + "%");
    }
}

}  // namespace Pellix::Util::internal
