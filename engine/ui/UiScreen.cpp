// The screen as the UI sees it.
#include "engine/ui/UiScreen.h"

#include "engine/platform/Screen.h"

namespace engine {

ScreenMetrics UiScreen::Get() {
    float dpi = Screen::dpi();
    return {Screen::width(), Screen::height(), Screen::safeArea(), dpi > 0 ? dpi : 96.0f};
}

}  // namespace engine
