// Unsafe-margin offsets with layout padding.
#include "game/foundation/UnSafeArea2.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "game/foundation/SafeArea.h"

void UnSafeArea2::Fields(engine::FieldVisitor& v) {
    SafeAreaBase::Fields(v);
    MARVASK_FIELD(v, layoutGroup);
    MARVASK_FIELD(v, initLayoutPadding);
}

void UnSafeArea2::Refresh() {
    engine::Rect area = engine::UiScreen::Get().safeArea;
    if (SameArea(area, LastSafeArea)) return;
    // The area is stored before the routine runs, so further Refresh calls with the same area do
    // not restart it. If the screen is not ready, IApply clears the value again and the next frame
    // retries.
    LastSafeArea = area;
    StopAllCoroutines();
    StartCoroutine(IApply(area));
}

void UnSafeArea2::ChangeLayoutPadding(engine::UI::RectOffset padding) {
    initLayoutPadding = padding;
    // This starts IApply directly because Refresh would return early when only the padding, and
    // not the safe area, has changed.
    StopAllCoroutines();
    StartCoroutine(IApply(engine::UiScreen::Get().safeArea));
}

void UnSafeArea2::ApplyArea(engine::Rect area, engine::Vector2 screen) {
    engine::Vector4 m = Pellix::Util::UnsafeMargins(*this, area, screen);
    // Padding is computed from initLayoutPadding, not from the group's current value, so repeated
    // applies do not add up: base 10 and margin 40 give 50 every time.
    if (engine::UI::LayoutGroup* group = layoutGroup.get()) {
        // The panel reaches out by each margin, so each side's padding grows by it to keep the
        // children inside the safe area.
        group->padding.left = initLayoutPadding.left + static_cast<int>(m.x);
        group->padding.bottom = initLayoutPadding.bottom + static_cast<int>(m.y);
        group->padding.right = initLayoutPadding.right + static_cast<int>(m.z);
        group->padding.top = initLayoutPadding.top + static_cast<int>(m.w);
    }
    if (engine::RectTransform* rt = Panel.get()) {
        rt->SetOffsetMin({-m.x, -m.y});
        rt->SetOffsetMax({m.z, m.w});
    }
}
