// FrameStats: what each frame of a run cost, per scene, for --bench and the road benchmark: the
// whole frame from before its scene loads to after the GPU's work, the frame that enters a scene,
// and when each scene first showed and first took input, counted from process start.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The moment the program started (taken while it initialises, before main).
std::chrono::steady_clock::time_point ProcessStart();
double SecondsSinceProcessStart();

// One refresh of a 60 Hz screen: the budget of a frame.
inline constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// Frame-time figures of a list of frames (milliseconds).
struct FrameDistribution {
    int frames = 0;
    double median = 0, p95 = 0, p99 = 0, worst = 0;
    double overBudget = 0;  // share of frames over 16.7 ms (one 60 Hz refresh), 0 ... 1
    double overTwice = 0;   // share over 33.3 ms (two refreshes: a visible hitch)
    // Nearest-rank percentiles: a p99 is a frame that really happened.
    static FrameDistribution Of(std::vector<double> milliseconds);
};

class FrameStats {
public:
    struct SceneFigures {
        std::string scene;
        std::vector<double> frames;  // every frame of every visit, in order (entering frames too)
        std::vector<double> entering;  // the frame of each visit that loaded the scene
        double firstFrameSeconds = -1;  // since process start: the first visit's first frame ended
        double interactiveSeconds = -1;  // since process start: its first frame taking input
    };

    // Seconds since process start; tests put a clock of their own here.
    std::function<double()> clock = SecondsSinceProcessStart;

    bool enabled() const { return enabled_; }
    void Enable() { enabled_ = true; }

    // The engine calls these around each frame; `scene` is the scene active at the frame's end.
    void BeginFrame();
    void EndFrame(const std::string& scene);

    // While a scene is covered (a loading panel or a fade over it) its frames do not take input;
    // the first frame that ends uncovered is the scene's first interactive frame.
    void SetCovered(bool covered) { covered_ = covered; }
    bool covered() const { return covered_; }

    // Scenes in the order first entered.
    const std::vector<SceneFigures>& scenes() const { return scenes_; }
    const SceneFigures* Find(const std::string& scene) const;
    // The per-scene table printed by --bench.
    std::string Table() const;

private:
    SceneFigures& Figures(const std::string& scene);

    bool enabled_ = false;
    bool covered_ = false;
    double frameStart_ = 0;
    std::string lastScene_;
    bool interactiveSeen_ = false;  // the current visit has had an uncovered frame
    std::vector<SceneFigures> scenes_;
};

}  // namespace engine
