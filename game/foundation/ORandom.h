// ORandom: picks one of several outcomes by percent weights through a pre-shuffled lookup table, so that
// a pick is one table read.
#pragma once

#include "engine/core/Random.h"

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace Pellix::Util {

// A weight while the table is built: the outcome number and its percent.
struct RandomData {
    int index = 0;
    float percent = 0.0f;
};

class ORandom {
public:
    // Entries of a table whose weights add up to 100: 1000 per percent.
    static constexpr int TableSize = 100000;
    // What PickIndex() returns when no weight is at least a thousandth of a percent.
    static constexpr int NoOutcome = -1;

    // Outcome k has the weight percents[k], in percent. Each weight gives floor(percent * 1000) entries
    // (a weight above 100 counts as 100). The table is shuffled with a new time-seeded generator;
    // `shuffleSeed` shuffles it the same way every time instead (tests, reproducible runs).
    explicit ORandom(const std::vector<float>& percents, std::optional<uint64_t> shuffleSeed = std::nullopt);
    // Two outcomes: 0 with `percent`, 1 with 100 - `percent`.
    explicit ORandom(float percent, std::optional<uint64_t> shuffleSeed = std::nullopt);

    // The outcome of one uniform draw over the whole table: a single table read. The draw spans the
    // table's actual length, so weights that add up to less (or more) than 100 never read past its end:
    // each outcome then comes up in proportion to its weight among the given weights.
    // Picks use a fast generator of their own, seeded from the engine's random source when the table is
    // built, so runs with the same engine seed make the same picks.
    int PickIndex() { return indexes[draw(generator)]; }
    // True when the pick is the first outcome.
    bool Pick() { return PickIndex() == 0; }
    // Draws `count` picks and logs the share of each outcome among them.
    void DebugPickIndex(int count);

    const std::vector<int>& Indexes() const { return indexes; }

private:
    // A 64-bit linear congruential generator (Knuth's MMIX constants): one multiply per draw, and the
    // draw below reads its high bits, which are the good ones.
    using FastGenerator =
        std::linear_congruential_engine<uint64_t, 6364136223846793005u, 1442695040888963407u, 0>;

    std::vector<int> indexes;
    FastGenerator generator{engine::Random::Generator()()};
    std::uniform_int_distribution<size_t> draw;
};

}  // namespace Pellix::Util
