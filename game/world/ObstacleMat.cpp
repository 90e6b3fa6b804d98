// ObstacleMat: the standard-shader see-through switch.
#include "game/world/ObstacleMat.h"

void ObstacleMat::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, isTransparent);
}
void ObstacleMat::Awake() {}
void ObstacleMat::OnAfterFrame() {}
void ObstacleMat::SetTransparent() {}
void ObstacleMat::ResetTransparent() {}
void ObstacleMat::SetMaterialsToTransparent() {}
void ObstacleMat::SetMaterialsToOpaque() {}
void ObstacleMat::SetChangeAlpha() {}
void ObstacleMat::ResetChangeAlpha() {}
