// Frame-time figures per scene and the process-start clock.
#include "engine/core/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
// Set during static initialisation, so it is as close to the program's start as the program sees.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
}  // namespace

std::chrono::steady_clock::time_point ProcessStart() { return processStart; }

double SecondsSinceProcessStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();
}

// Takes the list by value because it sorts it: the caller's frames stay in the order they
// happened. An empty list gives all zeros.
FrameDistribution FrameDistribution::Of(std::vector<double> ms) {
    FrameDistribution d;
    d.frames = static_cast<int>(ms.size());
    if (ms.empty()) return d;
    std::sort(ms.begin(), ms.end());
    // The rank counts from 1, hence the final minus one. With 10 frames, p95 gives ceil(9.5) = 10,
    // the slowest frame, and the median gives rank 5, the lower of the two middle ones.
    auto rank = [&](double p) {
        size_t index = static_cast<size_t>(std::ceil(p * static_cast<double>(ms.size())));
        return ms[std::clamp<size_t>(index, 1, ms.size()) - 1];
    };
    d.median = rank(0.5);
    d.p95 = rank(0.95);
    d.p99 = rank(0.99);
    d.worst = ms.back();
    long over = 0, overTwice = 0;
    for (double m : ms) {
        // A frame exactly on the budget is not over it, and one over twice the budget counts in
        // both shares.
        over += m > kFrameBudgetMs ? 1 : 0;
        overTwice += m > 2 * kFrameBudgetMs ? 1 : 0;
    }
    d.overBudget = static_cast<double>(over) / static_cast<double>(ms.size());
    d.overTwice = static_cast<double>(overTwice) / static_cast<double>(ms.size());
    return d;
}

void FrameStats::BeginFrame() {
    if (enabled_) frameStart_ = clock();
}

// A visit starts when the scene name differs from the last one recorded. For frames in A, A, B, A,
// scene A ends with three frames, two of them entering. Frames with no scene name are dropped and
// do not end a visit.
void FrameStats::EndFrame(const std::string& scene) {
    if (!enabled_ || scene.empty()) return;
    double now = clock();
    double ms = (now - frameStart_) * 1000.0;
    SceneFigures& figures = Figures(scene);
    figures.frames.push_back(ms);
    if (scene != lastScene_) {
        figures.entering.push_back(ms);
        lastScene_ = scene;
        interactiveSeen_ = false;
        // Negative means not yet set, so a later visit keeps the time of the first.
        if (figures.firstFrameSeconds < 0)
            figures.firstFrameSeconds = now;
    }
    // Must follow the reset above, so that an uncovered entering frame can itself be the first
    // interactive one. If the first visit stays covered throughout, a later visit supplies the
    // time.
    if (!covered_ && !interactiveSeen_) {
        interactiveSeen_ = true;
        if (figures.interactiveSeconds < 0)
            figures.interactiveSeconds = now;
    }
}

const FrameStats::SceneFigures* FrameStats::Find(const std::string& scene) const {
    for (const SceneFigures& s : scenes_)
        if (s.scene == scene) return &s;
    return nullptr;
}

// The reference points into scenes_, so adding another scene may invalidate it; use it at once and
// do not store it.
FrameStats::SceneFigures& FrameStats::Figures(const std::string& scene) {
    for (SceneFigures& s : scenes_)
        if (s.scene == scene) return s;
    scenes_.push_back({scene, {}, {}, -1, -1});
    return scenes_.back();
}

std::string FrameStats::Table() const {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "%-24s %6s %7s %7s %7s %7s %7s %7s %7s %7s %7s\n", "scene (ms; s from start)",
                  "frames", "median", "p95", "p99", "worst", ">16.7", ">33.3", "enter", "first", "input");
    out += line;
    for (const SceneFigures& s : scenes_) {
        FrameDistribution d = FrameDistribution::Of(s.frames);
        double entering = s.entering.empty() ? 0 : *std::max_element(s.entering.begin(), s.entering.end());
        // Returns the buffer it filled so that it can stand as a printf argument. Both calls
        // finish before the line is formatted, so each needs its own buffer.
        auto seconds = [](double v, char* buffer, size_t size) {
            if (v < 0) std::snprintf(buffer, size, "%7s", "-");
            else std::snprintf(buffer, size, "%7.3f", v);
            return buffer;
        };
        char first[16], input[16];
        std::snprintf(line, sizeof line, "%-24s %6d %7.2f %7.2f %7.2f %7.2f %6.1f%% %6.1f%% %7.2f %s %s\n",
                      s.scene.c_str(), d.frames, d.median, d.p95, d.p99, d.worst, 100 * d.overBudget,
                      100 * d.overTwice, entering, seconds(s.firstFrameSeconds, first, sizeof first),
                      seconds(s.interactiveSeconds, input, sizeof input));
        out += line;
    }
    return out;
}

}  // namespace engine
