// Screen state shared by the window, the renderer and game code.
#include "engine/platform/Screen.h"

#include <cstdio>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's safe-area insets (CSS env(safe-area-inset-*)) in device pixels: 0 top, 1 right,
// 2 bottom, 3 left.
EM_JS(int, marvask_web_safe_inset, (int side), {
    return Module.marvaskSafeInset ? Module.marvaskSafeInset(side) : 0;
});
#endif

namespace engine {

namespace {
// These values are what readers get until the platform layer writes its own.
struct ScreenState {
    int width = 1280;
    int height = 720;
    std::optional<Rect> safeArea;
    bool fullScreen = false;
    float dpi = 96.0f;
};
ScreenState& Current() {
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::width() {
    return Current().width;
}
int Screen::height() {
    return Current().height;
}
float Screen::dpi() {
    return Current().dpi;
}
bool Screen::fullScreen() {
    return Current().fullScreen;
}

// An override comes first; without one the browser build subtracts the page's insets and the
// desktop returns the whole screen.
Rect Screen::safeArea() {
    const ScreenState& s = Current();
    Rect whole{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
#ifdef __EMSCRIPTEN__
    if (!s.safeArea) {
        float top = static_cast<float>(marvask_web_safe_inset(0));
        float right = static_cast<float>(marvask_web_safe_inset(1));
        float bottom = static_cast<float>(marvask_web_safe_inset(2));
        float left = static_cast<float>(marvask_web_safe_inset(3));
        // The origin is bottom-left, so the bottom inset becomes y while the top inset only
        // shortens the height. A 1000x2000 screen with top 100 and bottom 50 gives {0, 50, 1000,
        // 1850}. The max keeps oversized insets from producing a negative size.
        return {left, bottom, std::max(0.0f, whole.width - left - right), std::max(0.0f, whole.height - top - bottom)};
    }
#endif
    if (!s.safeArea) return whole;
    // Keep the override inside the screen so layout code never sees negative margins.
    float x0 = Mathf::Clamp(s.safeArea->xMin(), 0.0f, whole.width);
    float y0 = Mathf::Clamp(s.safeArea->yMin(), 0.0f, whole.height);
    // The lower bound is x0, so the width cannot go negative. On a 1280-wide screen an override
    // from 1300 to 1400 gives x0 = x1 = 1280 and width 0.
    float x1 = Mathf::Clamp(s.safeArea->xMax(), x0, whole.width);
    float y1 = Mathf::Clamp(s.safeArea->yMax(), y0, whole.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

void Screen::SetSize(int width, int height) {
    // At least one pixel each way, so code that divides by the size does not meet a zero.
    Current().width = std::max(1, width);
    Current().height = std::max(1, height);
}
void Screen::SetSafeAreaOverride(std::optional<Rect> area) {
    // Stored unclipped: safeArea clips on each read, so the override follows later size changes.
    // nullopt removes it.
    Current().safeArea = area;
}
void Screen::SetFullScreen(bool value) {
    Current().fullScreen = value;
}
void Screen::SetDpi(float value) {
    Current().dpi = value;
}

std::optional<Rect> Screen::ParseSafeArea(const std::string& text) {
    int x = 0, y = 0, w = 0, h = 0, consumed = 0;
    // %n stores how many characters were read and is not counted in the return value, hence 4.
    // "0,0,100,50px" sets consumed to 10 while the text has 12 characters, so the next test
    // rejects it. Negative x or y are accepted here and clipped by safeArea.
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d%n", &x, &y, &w, &h, &consumed) != 4) return std::nullopt;
    if (consumed != static_cast<int>(text.size()) || w <= 0 || h <= 0) return std::nullopt;
    return Rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
