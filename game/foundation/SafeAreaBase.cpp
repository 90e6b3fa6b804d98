// Watching the safe area and applying it after the end of the frame.
#include "game/foundation/SafeAreaBase.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "game/foundation/YieldInstructionCache.h"

namespace Pellix::Util {

void SafeAreaBase::Awake() {
    Panel = GetComponent<engine::RectTransform>();
    Refresh();
}

// Polling starts once an apply routine has run, because both of its ends set isApply.
void SafeAreaBase::Update() {
    if (isApply) Refresh();
}

void SafeAreaBase::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, Panel);
    MARVASK_FIELD(v, LastSafeArea);
    MARVASK_FIELD(v, useLeft);
    MARVASK_FIELD(v, useBottom);
    MARVASK_FIELD(v, useRight);
    MARVASK_FIELD(v, useTop);
    MARVASK_FIELD(v, isApply);
}

bool SafeAreaBase::SameArea(const engine::Rect& a, const engine::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

void SafeAreaBase::Refresh() {
    engine::Rect area = engine::UiScreen::Get().safeArea;
    if (SameArea(area, LastSafeArea)) return;
    // A routine still waiting holds an older rectangle, so it must not run after the new one.
    StopAllCoroutines();
    StartCoroutine(IApply(area));
}

engine::Coroutine SafeAreaBase::IApply(engine::Rect area) {
    // The first pass finds isApply false and places the panel without the wait; later changes are
    // held until the end of the frame.
    if (isApply) co_await YieldInstructionCache::WaitForEndOfFrame();
    LastSafeArea = area;
    engine::ScreenMetrics screen = engine::UiScreen::Get();
    // A screen without a size (not yet opened) cannot place anything; try again next frame.
    if (screen.width <= 0 || screen.height <= 0 || Panel == nullptr) {
        // Forgetting the area makes the next Refresh see a change for any safe area other than the
        // zero rectangle, and isApply lets Update make that call.
        LastSafeArea = {0, 0, 0, 0};
        isApply = true;
        co_return;
    }
    ApplyArea(area, {static_cast<float>(screen.width), static_cast<float>(screen.height)});
    isApply = true;
}

}  // namespace Pellix::Util
