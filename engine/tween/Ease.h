// Easing curves for tweens: the eased progress of a tween for a linear progress t in 0..1.
#pragma once

namespace engine {

// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    // The value flashes between start and end: `overshoot` (rounded, at least 1) is the number of
    // flashes before the value settles at the end; InFlash/OutFlash/InOutFlash bunch the flashes
    // towards the end, the start or both ends.
    Flash, InFlash, OutFlash, InOutFlash,
};
// clang-format on

// The usual overshoot of the Back curves (about 10 % past the end).
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress for t in 0..1 (clamped): 0 at t = 0 and 1 at t = 1 for every curve.
// `overshoot` shapes Back (how far it goes past) and Flash (number of flashes); `period` shapes
// Elastic (0 picks the usual 0.3).
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0.0f);

}  // namespace engine
