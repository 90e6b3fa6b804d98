// Where the UI reads the screen: its size in pixels, the safe area and the pixel density.
// The desktop program and headless runs feed it from the platform layer; tests set their own.
#pragma once

#include "engine/math/Math.h"

#include <functional>

namespace engine {

struct ScreenMetrics {
    int width = 1280;
    int height = 720;
    Rect safeArea{0, 0, 1280, 720};
    float dpi = 160.0f;
};

class UiScreen {
public:
    static ScreenMetrics Get();
    // Replaces the source (an empty function restores the platform's screen).
    static void SetSource(std::function<ScreenMetrics()> source);
    // A fixed screen (tests): the safe area defaults to the whole screen.
    static void SetFixed(int width, int height, float dpi = 160.0f);
    static void SetFixed(int width, int height, Rect safeArea, float dpi = 160.0f);

    // Millimetres to screen pixels at the current density (touch-target sizes).
    static float MillimetresToPixels(float millimetres) { return millimetres / 25.4f * Get().dpi; }
};

}  // namespace engine
