// SafeArea keeps a panel inside the screen's safe area by moving its anchors there;
// UnSafeArea stretches a panel out over the unsafe margins by its offsets.
#pragma once

#include "game/foundation/SafeAreaBase.h"

namespace Pellix::Util {

class SafeArea : public SafeAreaBase {
protected:
    void ApplyArea(engine::Rect area, engine::Vector2 screen) override;
};

// Shared by SafeArea and SafeArea2: anchors from the safe area on the edges that follow it.
void ApplySafeAreaAnchors(SafeAreaBase& panel, engine::Rect area, engine::Vector2 screen);
// Shared by UnSafeArea and UnSafeArea2: the unsafe margins (left, bottom, right, top) on the
// edges that follow them, zero on the others.
engine::Vector4 UnsafeMargins(const SafeAreaBase& panel, engine::Rect area, engine::Vector2 screen);

}  // namespace Pellix::Util
