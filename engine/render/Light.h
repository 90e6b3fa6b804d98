// Light: a directional, point or spot light. The brightest directional light with shadows on casts
// them through a shadow map fitted to each camera's view.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/math/Math.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    // Warm and a little under full strength, so lit faces of bright colours keep their hue.
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 0.8f;
    float range = 10.0f;      // point and spot lights
    float spotAngle = 30.0f;  // degrees
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.75f;   // 0 no darkening .. 1 only ambient light in shadow
    float shadowBias = 0.002f;      // depth bias in shadow-map depth units
    float shadowNormalBias = 1.5f;  // offset along the normal in shadow-map texels
    int shadowResolution = 1024;
    float shadowDistance = 40.0f;  // shadows are drawn this far from the camera
    uint32_t cullingMask = LayerMask::Everything;

    void Fields(FieldVisitor& v) override;
    // The direction the light travels (its +z), for directional and spot lights.
    Vector3 direction() const;
};

}  // namespace engine
