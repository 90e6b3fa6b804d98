// Lays the robot-cell pool of the collections view out as a grid instead of a row.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Layout.h"

class CellPoolSetting : public engine::Behaviour {
public:
    engine::Ref<engine::UI::HorizontalLayoutGroup> horizontalLayoutGroup;
    engine::Ref<engine::UI::GridLayoutGroup> gridLayoutGroup;

    void Fields(engine::FieldVisitor& v) override;
    // Removes the row layout and sets the grid: 300 x 300 cells, 161.5 by 70 apart, 161 from the
    // left and 70 from the top. Running it again leaves the same grid.
    void Init();
};
