// The screen source of the UI (see UiScreen.h).
#include "engine/ui/UiScreen.h"

namespace engine {

namespace {
std::function<ScreenMetrics()>& source() {
    static std::function<ScreenMetrics()> s;
    return s;
}
}  // namespace

ScreenMetrics UiScreen::Get() {
    if (source()) return source()();
    return ScreenMetrics{};
}

void UiScreen::SetSource(std::function<ScreenMetrics()> s) { source() = std::move(s); }

void UiScreen::SetFixed(int width, int height, float dpi) {
    SetFixed(width, height, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, dpi);
}

void UiScreen::SetFixed(int width, int height, Rect safeArea, float dpi) {
    ScreenMetrics m{width, height, safeArea, dpi};
    source() = [m] { return m; };
}

}  // namespace engine
