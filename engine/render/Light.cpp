// Light settings.
#include "engine/render/Light.h"

#include "engine/core/Transform.h"

namespace engine {

// Lists the light's settings for the field visitor, after those of its base class, and reads the
// direction from the transform. The direction is not a field, so turning the object is what turns
// the light.
void Light::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    // "type" names the component itself in documents.
    Field(v, "lightType", type);
    MARVASK_FIELD(v, color);
    MARVASK_FIELD(v, intensity);
    MARVASK_FIELD(v, range);
    MARVASK_FIELD(v, spotAngle);
    MARVASK_FIELD(v, shadows);
    MARVASK_FIELD(v, shadowStrength);
    MARVASK_FIELD(v, shadowBias);
    MARVASK_FIELD(v, shadowNormalBias);
    MARVASK_FIELD(v, shadowResolution);
    MARVASK_FIELD(v, shadowDistance);
    MARVASK_FIELD(v, cullingMask);
}

Vector3 Light::direction() const {
    return transform()->forward();
}

}  // namespace engine
