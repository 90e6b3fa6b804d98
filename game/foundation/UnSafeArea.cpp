// Offsets over the unsafe margins.
#include "game/foundation/UnSafeArea.h"

#include "engine/ui/RectTransform.h"
#include "game/foundation/SafeArea.h"

namespace Pellix::Util {

void UnSafeArea::ApplyArea(engine::Rect area, engine::Vector2 screen) {
    engine::RectTransform* rt = Panel.get();
    if (!rt) return;
    engine::Vector4 m = UnsafeMargins(*this, area, screen);
    // The minimum corner moves left and down, hence the minus signs: a left margin of 40 gives an
    // x offset of -40.
    rt->SetOffsetMin({-m.x, -m.y});
    rt->SetOffsetMax({m.z, m.w});
}

}  // namespace Pellix::Util
