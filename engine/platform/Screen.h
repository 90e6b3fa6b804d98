// Screen: the size of the drawing surface in pixels and its safe area (origin bottom-left, y up).
// The window (or the headless set-up) writes the size; game code reads it.
#pragma once

#include <optional>
#include <string>

#include "engine/math/Math.h"

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // The part of the screen not covered by notches or rounded corners; the whole screen on desktop
    // unless an override is set (--safe-area), clipped to the screen.
    static Rect safeArea();
    static float dpi();
    static bool fullScreen();

    // --- written by the platform layer ---
    static void SetSize(int width, int height);
    static void SetSafeAreaOverride(std::optional<Rect> area);
    static void SetFullScreen(bool value);
    static void SetDpi(float value);
    // Parses "x,y,w,h" (pixels); nullopt when malformed or when the width or height is not positive.
    static std::optional<Rect> ParseSafeArea(const std::string& text);
};

}  // namespace engine
