// The robot grid's layout.
#include "game/collections/CellPoolSetting.h"

#include "engine/core/GameObject.h"

void CellPoolSetting::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, horizontalLayoutGroup);
    MARVASK_FIELD(v, gridLayoutGroup);
}

void CellPoolSetting::Init() {
    if (!horizontalLayoutGroup) horizontalLayoutGroup = GetComponent<engine::UI::HorizontalLayoutGroup>();
    if (engine::UI::HorizontalLayoutGroup* row = horizontalLayoutGroup.get()) {
        // Off at once, so this frame's layout is already the grid; gone at the end of the frame.
        row->SetEnabled(false);
        engine::Object::Destroy(row);
        horizontalLayoutGroup = nullptr;
    }
    if (!gridLayoutGroup) gridLayoutGroup = GetComponent<engine::UI::GridLayoutGroup>();
    if (!gridLayoutGroup) gridLayoutGroup = gameObject()->AddComponent<engine::UI::GridLayoutGroup>();
    engine::UI::GridLayoutGroup* grid = gridLayoutGroup.get();
    grid->cellSize = {300, 300};
    grid->spacing = {161.5f, 70};
    grid->padding.left = 161;
    grid->padding.top = 70;
}
