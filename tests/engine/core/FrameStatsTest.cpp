// Frame figures: the distribution's percentiles and shares, and per-scene frames where the frame that
// loads a scene counts as that scene's entering frame and a covered scene takes input only later.
#include <gtest/gtest.h>

#include "engine/core/Document.h"
#include "engine/core/FrameStats.h"
#include "support/TestEngine.h"

namespace {

using engine::FrameDistribution;

TEST(FrameDistribution, PercentilesAreFramesThatHappenedAndSharesCountFramesOverBudget) {
    struct Case {
        std::vector<double> ms;
        double median, p95, p99, worst, over, overTwice;
    };
    std::vector<double> hundred;
    for (int i = 1; i <= 100; ++i) hundred.push_back(i * 0.4);  // 0.4 ... 40 ms
    const Case cases[] = {
        {{}, 0, 0, 0, 0, 0, 0},
        {{5}, 5, 5, 5, 5, 0, 0},
        {{20, 1, 3}, 3, 20, 20, 20, 1.0 / 3, 0},
        {hundred, 20, 38, 39.6, 40, 59.0 / 100, 17.0 / 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms.size());
        FrameDistribution d = FrameDistribution::Of(c.ms);
        EXPECT_EQ(d.frames, static_cast<int>(c.ms.size()));
        EXPECT_NEAR(d.median, c.median, 1e-9);
        EXPECT_NEAR(d.p95, c.p95, 1e-9);
        EXPECT_NEAR(d.p99, c.p99, 1e-9);
        EXPECT_NEAR(d.worst, c.worst, 1e-9);
        EXPECT_NEAR(d.overBudget, c.over, 1e-12);
        EXPECT_NEAR(d.overTwice, c.overTwice, 1e-12);
    }
}

// Takes a fifth of a second of the test's clock while the scene is built.
double fakeNow = 0;
class SlowToBuild : public engine::Behaviour {
public:
    void Awake() override { fakeNow += 0.2; }
};

class FrameStatsTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::ComponentRegistry::Register<SlowToBuild>();
        engine::SceneManager::SetBuildScenes({"Slow", "Quick"});
        engine::SceneManager::SetDocumentSource([](const std::string& name) -> std::optional<std::string> {
            if (name == "Slow") return R"({"objects": [{"name": "S", "components": [{"type": "SlowToBuild"}]}]})";
            if (name == "Quick") return R"({"objects": [{"name": "Q"}]})";
            return std::nullopt;
        });
        fakeNow = 1.0;
        stats().clock = [] { return fakeNow; };
        stats().Enable();
        // Every frame takes 10 ms of the fake clock, plus what building a scene takes.
        engine().pollInput = [] { fakeNow += 0.010; };
    }
    engine::FrameStats& stats() { return engine().frameStats(); }
};

TEST_F(FrameStatsTest, TheFrameThatLoadsASceneIsCountedAsItsEnteringFrame) {
    engine::SceneManager::LoadScene("Slow");
    Step(3);
    stats().SetCovered(true);
    engine::SceneManager::LoadScene("Quick");
    Step(2);
    stats().SetCovered(false);
    Step();
    engine::SceneManager::LoadScene("Slow");
    Step();

    ASSERT_EQ(stats().scenes().size(), 2u);
    const auto* slow = stats().Find("Slow");
    const auto* quick = stats().Find("Quick");
    ASSERT_TRUE(slow && quick);
    // The load's 200 ms sit inside the frame that entered the scene, both visits.
    ASSERT_EQ(slow->frames.size(), 4u);
    EXPECT_NEAR(slow->frames[0], 210, 1e-6);
    EXPECT_NEAR(slow->frames[1], 10, 1e-6);
    ASSERT_EQ(slow->entering.size(), 2u);
    EXPECT_NEAR(slow->entering[0], 210, 1e-6);
    EXPECT_NEAR(slow->entering[1], 210, 1e-6);
    EXPECT_NEAR(FrameDistribution::Of(slow->frames).worst, 210, 1e-6);
    // First frame and first input are the first visit's, counted on the same clock.
    EXPECT_NEAR(slow->firstFrameSeconds, 1.21, 1e-9);
    EXPECT_NEAR(slow->interactiveSeconds, 1.21, 1e-9);
    ASSERT_EQ(quick->frames.size(), 3u);
    EXPECT_NEAR(quick->firstFrameSeconds, 1.24, 1e-9);
    EXPECT_NEAR(quick->interactiveSeconds, 1.26, 1e-9) << "covered frames take no input";
    EXPECT_NE(stats().Table().find("Quick"), std::string::npos);
}

TEST_F(FrameStatsTest, NothingIsRecordedUntilEnabled) {
    engine::FrameStats off;
    off.BeginFrame();
    off.EndFrame("Slow");
    EXPECT_TRUE(off.scenes().empty());
}

}  // namespace
