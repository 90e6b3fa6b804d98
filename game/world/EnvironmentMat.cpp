// EnvironmentMat: the dithering see-through switch of scenery.
#include "game/world/EnvironmentMat.h"

void EnvironmentMat::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, standardShader);
    MARVASK_FIELD(v, ditheringShader);
    MARVASK_FIELD(v, isTransparency);
}
void EnvironmentMat::Awake() {}
void EnvironmentMat::OnAfterFrame() {}
void EnvironmentMat::SetTransparent() {}
void EnvironmentMat::ResetTransparent() {}
void EnvironmentMat::SetMaterialsToTransparent() {}
void EnvironmentMat::SetMaterialsToOpaque() {}
