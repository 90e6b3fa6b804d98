// Moving art of the loading panel: gears that turn while the panel is shown.
#pragma once

#include "engine/core/Behaviour.h"

class LoadingGear : public engine::Behaviour {
public:
    float degreesPerSecond = 90.0f;  // negative turns clockwise

    void Fields(engine::FieldVisitor& v) override { MARVASK_FIELD(v, degreesPerSecond); }
    // Real time, so the gears keep turning while the game is paused.
    void Update() override;
};
