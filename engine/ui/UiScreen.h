// Where the UI reads the screen: its size in pixels, the safe area and the pixel density, as the
// platform layer's Screen reports them (tests set them with Screen::SetSize and friends).
#pragma once

#include "engine/math/Math.h"

namespace engine {

struct ScreenMetrics {
    int width = 1280;
    int height = 720;
    Rect safeArea{0, 0, 1280, 720};
    float dpi = 96.0f;
};

class UiScreen {
public:
    static ScreenMetrics Get();
    // Millimetres to screen pixels at the current density (touch-target sizes).
    static float MillimetresToPixels(float millimetres) { return millimetres / 25.4f * Get().dpi; }
};

}  // namespace engine
