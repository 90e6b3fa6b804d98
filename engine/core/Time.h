// Time of the current frame: game time (scaled), real time, frame time and the fixed step.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;                 // game time at the start of this frame (scaled)
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;  // real (or injected) seconds since start, ignores timeScale
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.3333333f;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int64_t frameCount();
    static TimeState& state();
};

}  // namespace engine
