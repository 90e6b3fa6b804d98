// ObstacleDebris: one piece's crack, drop, burst, charring and shrinking.
#include "game/world/ObstacleDebris.h"

void ObstacleDebris::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, duration);
    MARVASK_FIELD(v, smoothness);
}
void ObstacleDebris::Awake() {}
void ObstacleDebris::SetCrack() {}
void ObstacleDebris::DropPart() {}
void ObstacleDebris::SetGravity(ObstacleType, engine::Transform*) {}
void ObstacleDebris::DebrisScaleDown() {}
void ObstacleDebris::SetBurn() {}
engine::Coroutine ObstacleDebris::IDebrisScaleDown() { co_return; }
engine::Coroutine ObstacleDebris::ISetBurn() { co_return; }
