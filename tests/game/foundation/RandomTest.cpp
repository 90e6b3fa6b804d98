// Tests of the weighted random picks: the lookup table, its shuffle, the pick shares and the debug reports.
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/foundation/ORandom.h"
#include "game/foundation/OSimpleRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using Pellix::Util::ORandom;
using Pellix::Util::OSimpleRandom;

// Seeds the engine's random source and captures the log.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the draws repeat from run to run, so the share checks below do not
        // fail by chance now and then.
        engine::Random::InitState(20240611);
        engine::Debug::SetEcho(false);
        engine::Debug::SetSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture and must not outlive it.
        engine::Debug::SetSink({});
        engine::Debug::SetEcho(true);
    }

    std::vector<std::string> log;
};

// An outcome without entries gets no key at all, which is how the zero weight in the cases below
// is checked.
std::map<int, int> CountEntries(const std::vector<int>& table) {
    std::map<int, int> counts;
    for (int index : table) ++counts[index];
    return counts;
}

TEST_F(RandomTest, TableHoldsAThousandEntriesPerPercent) {
    struct Case {
        std::vector<float> percents;
        std::map<int, int> entries;
    };
    // The count is the percent times 1000: 0.5 gives 500 entries, and 20 with 30 gives a table of
    // 50,000 instead of 100,000.
    const Case cases[] = {
        {{30.0f, 70.0f}, {{0, 30000}, {1, 70000}}},
        {{70.0f, 10.0f, 20.0f}, {{0, 70000}, {1, 10000}, {2, 20000}}},
        {{0.5f, 99.5f}, {{0, 500}, {1, 99500}}},
        {{100.0f}, {{0, 100000}}},
        {{25.0f, 0.0f, 75.0f}, {{0, 25000}, {2, 75000}}},  // a zero weight never comes up
        {{20.0f, 30.0f}, {{0, 20000}, {1, 30000}}},         // adds up to less than 100: shorter table
    };
    for (const Case& test : cases) {
        ORandom random(test.percents, 7);
        EXPECT_EQ(CountEntries(random.Indexes()), test.entries) << "first weight " << test.percents[0];
    }
    // The single-weight form fills outcome 0 with the given percent and outcome 1 with the rest.
    ORandom twoWay(30.0f, 7);
    EXPECT_EQ(CountEntries(twoWay.Indexes()), (std::map<int, int>{{0, 30000}, {1, 70000}}));
    EXPECT_TRUE(log.empty());
}

TEST_F(RandomTest, ShuffleIsMixedAndRepeatsOnlyWithTheSameSeed) {
    ORandom seeded(std::vector<float>{30.0f, 70.0f}, 42);
    EXPECT_EQ(seeded.Indexes(), ORandom(std::vector<float>{30.0f, 70.0f}, 42).Indexes());
    EXPECT_NE(seeded.Indexes(), ORandom(std::vector<float>{30.0f, 70.0f}, 43).Indexes());
    // Both tables are made right after each other without a seed, and still must differ.
    EXPECT_NE(ORandom(30.0f).Indexes(), ORandom(30.0f).Indexes());  // time-seeded

    // Unshuffled, the first 30,000 entries would all be outcome 0; mixed, about 30 % of them are.
    const auto& table = seeded.Indexes();
    long zerosAtStart = std::count(table.begin(), table.begin() + 30000, 0);
    // 30,000 * 0.3 = 9000 is the expected count. Chance moves it by about 66 (one standard
    // deviation), so 600 leaves ample room while an unmixed table with 30,000 is far outside.
    EXPECT_NEAR(zerosAtStart, 9000, 600);
}

TEST_F(RandomTest, PicksComeUpByTheirWeights) {
    // With 200,000 draws a share near 0.3 has a standard deviation of about 0.001, so the
    // tolerance of 0.005 is nearly five times that.
    const int draws = 200000;
    ORandom thirty(30.0f, 1);
    int first = 0;
    for (int i = 0; i < draws; ++i) first += thirty.Pick() ? 1 : 0;
    EXPECT_NEAR(first / double(draws), 0.30, 0.005);

    ORandom three(std::vector<float>{10.0f, 20.0f, 70.0f}, 1);
    std::map<int, int> hits;
    for (int i = 0; i < draws; ++i) ++hits[three.PickIndex()];
    // Exactly three keys means that no draw gave an index outside the three weights.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0] / double(draws), 0.10, 0.005);
    EXPECT_NEAR(hits[1] / double(draws), 0.20, 0.005);
    EXPECT_NEAR(hits[2] / double(draws), 0.70, 0.005);

    OSimpleRandom quarter(25.0f);
    int happened = 0;
    for (int i = 0; i < draws; ++i) happened += quarter.Pick() ? 1 : 0;
    EXPECT_NEAR(happened / double(draws), 0.25, 0.005);
    for (int i = 0; i < 1000; ++i) {
        // The ends are checked pick by pick, because the tolerance used for shares would let a
        // rare wrong result through.
        EXPECT_FALSE(OSimpleRandom(0.0f).Pick());
        EXPECT_TRUE(OSimpleRandom(100.01f).Pick());
    }
}

// Weights adding up to less than 100 are drawn over the shorter table: in proportion, never past its end.
TEST_F(RandomTest, ShortTableIsDrawnInProportionAndNoWeightMeansNoOutcome) {
    const int draws = 200000;
    ORandom half(std::vector<float>{20.0f, 30.0f}, 3);
    std::map<int, int> hits;
    for (int i = 0; i < draws; ++i) ++hits[half.PickIndex()];
    ASSERT_EQ(hits.size(), 2u);
    // The weights add up to 50, so the shares are 20 / 50 = 0.4 and 30 / 50 = 0.6.
    EXPECT_NEAR(hits[0] / double(draws), 0.40, 0.005);
    EXPECT_NEAR(hits[1] / double(draws), 0.60, 0.005);
    EXPECT_TRUE(log.empty());

    // Both lists lead to an empty table: 0.0004 percent is worth 0.4 of an entry, which gives
    // none, and a negative weight adds none either.
    for (const std::vector<float>& none : {std::vector<float>{}, std::vector<float>{0.0f, 0.0004f, -5.0f}}) {
        log.clear();
        ORandom empty(none, 3);
        EXPECT_EQ(empty.PickIndex(), ORandom::NoOutcome);
        EXPECT_FALSE(empty.Pick());
        // One message covers the construction and both picks, so an empty table is not reported
        // again on each draw.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("ORandom"), std::string::npos);
    }
}

// Lines "{result} : {share}%" in ascending result order, shares adding up to 100.
TEST_F(RandomTest, DebugReportsLogTheShareOfEachResult) {
    ORandom(std::vector<float>{10.0f, 20.0f, 70.0f}, 5).DebugPickIndex(5000);
    ASSERT_EQ(log.size(), 3u);
    float total = 0.0f;
    for (int result = 0; result < 3; ++result) {
        std::string prefix = std::to_string(result) + " : ";
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // line begins with the prefix.
        ASSERT_EQ(log[result].rfind(prefix, 0), 0u) << log[result];
        ASSERT_EQ(log[result].back(), '%');
        // stof stops reading at the percent sign, so the sign need not be cut off first.
        total += std::stof(log[result].substr(prefix.size()));
    }
    EXPECT_NEAR(total, 100.0f, 0.01f);
    // The 4 skips "2 : ". Over 5000 draws a share of 70 % has a standard deviation of about 0.65
    // points, well inside the 3 allowed.
    EXPECT_NEAR(std::stof(log[2].substr(4)), 70.0f, 3.0f);

    log.clear();
    OSimpleRandom(100.01f).DebugPick(40);
    OSimpleRandom(0.0f).DebugPick(40);
    ORandom(std::vector<float>{100.0f}, 5).DebugPickIndex(8);
    ORandom(std::vector<float>{100.0f}, 5).DebugPickIndex(0);
    // Four reports give three lines, since zero draws log nothing. DebugPick writes true as 1 and
    // false as 0, and a result that did not occur gets no line.
    EXPECT_EQ(log, (std::vector<std::string>{"1 : 100%", "0 : 100%", "0 : 100%"}));
}

}  // namespace
