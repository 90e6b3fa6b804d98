// Turning gears of the loading panel.
#include "game/flow/LoadingArt.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void LoadingGear::Update() {
    transform()->Rotate(engine::Vector3(0.0f, 0.0f, degreesPerSecond * engine::Time::unscaledDeltaTime()));
}
