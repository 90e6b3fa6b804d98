// Lens and blend settings, and the blend of two camera states.
#include "engine/vcam/CameraState.h"

#include <cmath>

#include "engine/core/Fields.h"

namespace engine {

void CameraLens::Fields(FieldVisitor& v) {
    MARVASK_FIELD(v, fieldOfView);
    MARVASK_FIELD(v, orthographicSize);
    MARVASK_FIELD(v, nearClipPlane);
    MARVASK_FIELD(v, farClipPlane);
    MARVASK_FIELD(v, orthographic);
}

void CameraBlendDefinition::Fields(FieldVisitor& v) {
    MARVASK_FIELD(v, style);
    MARVASK_FIELD(v, time);
}

// With time 2 and elapsed 0.5, t is 0.25: Linear gives 0.25, EaseIn 0.0625, EaseOut 0.4375 and
// EaseInOut 0.15625. The clamp holds the weight at 1 once the time has passed.
float CameraBlendDefinition::Weight(float elapsed) const {
    // Leaving here for a zero or negative time also keeps the division below from dividing by
    // zero.
    if (style == CameraBlendStyle::Cut || time <= 0.0f) return 1.0f;
    float t = Mathf::Clamp01(elapsed / time);
    switch (style) {
        case CameraBlendStyle::Linear:
            return t;
        case CameraBlendStyle::EaseIn:
            return t * t;
        case CameraBlendStyle::EaseOut:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case CameraBlendStyle::EaseInOut:
            return t * t * (3.0f - 2.0f * t);
        case CameraBlendStyle::Cut:
            break;
    }
    // A style value outside the enum also ends here and counts as a finished blend.
    return 1.0f;
}

CameraState BlendStates(const CameraState& from, const CameraState& to, float w) {
    CameraState out;
    out.position = glm::mix(from.position, to.position, w);
    out.rotation = Quat::Slerp(from.rotation, to.rotation, w);
    // The copy brings over the orthographic flag, which has no halfway value, so the blend has the
    // target's projection from its first frame, even at weight 0. The four numbers are then
    // overwritten with blended ones.
    out.lens = to.lens;
    out.lens.fieldOfView = Mathf::LerpUnclamped(from.lens.fieldOfView, to.lens.fieldOfView, w);
    out.lens.orthographicSize = Mathf::LerpUnclamped(from.lens.orthographicSize, to.lens.orthographicSize, w);
    out.lens.nearClipPlane = Mathf::LerpUnclamped(from.lens.nearClipPlane, to.lens.nearClipPlane, w);
    out.lens.farClipPlane = Mathf::LerpUnclamped(from.lens.farClipPlane, to.lens.farClipPlane, w);
    return out;
}

}  // namespace engine
