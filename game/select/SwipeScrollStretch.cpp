// Centring padding of the snap list.
#include "game/select/SwipeScrollStretch.h"

#include "engine/core/GameObject.h"

void SwipeScrollStretch::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, type);
    MARVASK_FIELD(v, layoutGroup);
    MARVASK_FIELD(v, canvas);
    MARVASK_FIELD(v, itemSize);
    MARVASK_FIELD(v, isApply);
}

void SwipeScrollStretch::Awake() {
    canvasRt = canvas ? canvas->rectTransform() : nullptr;
    // lastRect starts at zero, so a canvas that already has a size is applied here at once.
    Refresh();
}

void SwipeScrollStretch::Update() {
    // isApply is set by the first Apply or by the stored field; until then no frame checks the
    // size.
    if (isApply) Refresh();
}

engine::Vector2 SwipeScrollStretch::CanvasSize() const {
    return canvasRt ? canvasRt->rect().size() : engine::Vector2(0.0f);
}

void SwipeScrollStretch::Refresh() {
    engine::Vector2 size = CanvasSize();
    // Both axes must be unchanged to skip, whichever one the type uses.
    if (glm::all(glm::lessThan(glm::abs(size - lastRect), engine::Vector2(1e-5f)))) return;
    Apply();
}

void SwipeScrollStretch::Apply() {
    lastRect = CanvasSize();
    if (layoutGroup) {
        if (type == Type::Vertial) {
            int pad = static_cast<int>(lastRect.y / 2 - itemSize.y / 2);
            layoutGroup->padding.top = pad;
            layoutGroup->padding.bottom = pad;
        } else {
            // A canvas 1080 wide with entries 300 wide gives 540 - 150 = 390 on each side. The
            // cast drops any fraction.
            int pad = static_cast<int>(lastRect.x / 2 - itemSize.x / 2);
            layoutGroup->padding.left = pad;
            layoutGroup->padding.right = pad;
        }
    }
    isApply = true;
}
