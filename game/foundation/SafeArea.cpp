// Safe-area anchors.
#include "game/foundation/SafeArea.h"

#include "engine/ui/RectTransform.h"

namespace Pellix::Util {

// The divisions need a positive screen size; SafeAreaBase::IApply checks that before it calls
// ApplyArea.
void ApplySafeAreaAnchors(SafeAreaBase& p, engine::Rect a, engine::Vector2 screen) {
    engine::RectTransform* rt = p.Panel.get();
    if (!rt) return;
    // Pixels become fractions of the screen: with a width of 1000, x = 50 and width = 900 give
    // anchors 0.05 and 0.95. An edge that is switched off stays at 0 or 1.
    rt->anchorMin = {p.useLeft ? a.x / screen.x : 0.0f, p.useBottom ? a.y / screen.y : 0.0f};
    rt->anchorMax = {p.useRight ? (a.x + a.width) / screen.x : 1.0f,
                     p.useTop ? (a.y + a.height) / screen.y : 1.0f};
}

engine::Vector4 UnsafeMargins(const SafeAreaBase& p, engine::Rect a, engine::Vector2 screen) {
    return {p.useLeft ? a.x : 0.0f, p.useBottom ? a.y : 0.0f, p.useRight ? screen.x - (a.x + a.width) : 0.0f,
            p.useTop ? screen.y - (a.y + a.height) : 0.0f};
}

void SafeArea::ApplyArea(engine::Rect area, engine::Vector2 screen) {
    ApplySafeAreaAnchors(*this, area, screen);
}

}  // namespace Pellix::Util
