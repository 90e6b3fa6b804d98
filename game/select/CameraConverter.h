// CameraConverter: on each pooled showcase camera; places it before the showcase of its table row.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

class CameraConverter : public engine::Behaviour {
public:
    int cameraId = 0;

    // Where the camera of row `id` stands and how it looks (20 degrees down along +z).
    static engine::Vector3 ShowcasePosition(int id) { return {400.0f * static_cast<float>(id), 7.25f, -20.0f}; }
    static constexpr float kPitch = 20.0f;

    void Fields(engine::FieldVisitor& v) override;
    void Init(int id);
};
