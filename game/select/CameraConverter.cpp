// Placement of a showcase camera.
#include "game/select/CameraConverter.h"

#include "engine/core/GameObject.h"

// Keeps a row id and places its object from it: row 2 stands at x = 800, pitched 20 degrees down.
void CameraConverter::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, cameraId);
}

void CameraConverter::Init(int id) {
    cameraId = id;
    transform()->SetPosition(ShowcasePosition(id));
    transform()->SetRotation(engine::Quat::Euler({kPitch, 0.0f, 0.0f}));
}
