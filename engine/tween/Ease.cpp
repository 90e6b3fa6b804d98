// Easing curve formulas.
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Computes eased progress from linear progress with closed formulas that keep no state, so calls
// are independent of each other. EaseValue clamps its input, settles the period and picks the
// formula. The bounce, elastic and flash families go through helpers written for one direction;
// their other variants are made by mirroring the helper or by bending the time passed to it.
constexpr float kPi = 3.14159265358979323846f;

// Four parabolas of the same steepness, shifted so that they meet at height 1. Since n is d
// squared, the first reaches 1 at t = 1/d. The second is centred on 1.5/d and is 0.5/d wide on
// each side, so it dips to 0.75 and returns to 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A sine wave that fades out around 1. The ends are returned directly because the formula misses
// the target slightly: at t = 1 with period 0.3 it gives about 1.0005. The quarter-period shift
// makes the wave start at 0.
float OutElastic(float t, float period) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - period / 4.0f) * (2.0f * kPi) / period) + 1.0f;
}

// A triangle wave through 2n + 1 half-swings: 0 at the start, 1 at every odd swing end, 0 at the
// even ones, and 1 at t = 1.
float FlashWave(float t, float overshoot) {
    // Rounds to whole flashes, at least one. The default overshoot 1.70158 gives 2 flashes and so
    // 5 swings; at t = 0.3 that is x = 1.5, halfway down the second swing, which yields 0.5.
    int flashes = std::max(1, static_cast<int>(std::lround(overshoot)));
    float swings = static_cast<float>(2 * flashes + 1);
    float x = t * swings;
    float swing = std::floor(x);
    float within = x - swing;
    // Reached at t = 1, where x equals the swing count. An odd count would otherwise send the
    // value back to 1 - 0 - 1 = 0 here.
    if (swing >= swings) return 1.0f;
    return static_cast<int>(swing) % 2 == 0 ? within : 1.0f - within;
}

}  // namespace

float EaseValue(Ease ease, float t, float overshoot, float period) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float s = overshoot;
    // Also keeps OutElastic from dividing by zero.
    const float p = period > 0.0f ? period : 0.3f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // The usual shape of the InOut curves: each half is the In or Out curve at double
            // speed and half height. Here t = 0.25 gives 0.125 and t = 0.75 gives 0.875, meeting
            // at 0.5.
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1.0f - std::pow(1.0f - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
        case Ease::InExpo:
            // The power alone would start at 2^-10, about 0.001, so 0 is returned explicitly;
            // OutExpo does the same at its end.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f || t >= 1.0f) return t;
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        case Ease::InElastic:
            // An In curve is the Out curve turned around in both time and value, so one helper
            // serves both.
            return 1.0f - OutElastic(1.0f - t, p);
        case Ease::OutElastic:
            return OutElastic(t, p);
        case Ease::InOutElastic:
            return t < 0.5f ? (1.0f - OutElastic(1.0f - 2.0f * t, p)) / 2.0f
                            : (1.0f + OutElastic(2.0f * t - 1.0f, p)) / 2.0f;
        case Ease::InBack:
            return (s + 1.0f) * t * t * t - s * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would halve the overshoot as well. The
            // factor raises it back to about 10 % for the default s.
            float k = s * 1.525f;
            return t < 0.5f
                       ? (std::pow(2.0f * t, 2.0f) * ((k + 1.0f) * 2.0f * t - k)) / 2.0f
                       : (std::pow(2.0f * t - 2.0f, 2.0f) * ((k + 1.0f) * (t * 2.0f - 2.0f) + k) + 2.0f) /
                             2.0f;
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
        case Ease::Flash:
            return FlashWave(t, s);
        case Ease::InFlash:
            return FlashWave(t * t, s);
        case Ease::OutFlash:
            return FlashWave(1.0f - (1.0f - t) * (1.0f - t), s);
        case Ease::InOutFlash:
            return FlashWave(t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f, s);
    }
    // Reached only if `ease` holds a value outside the enumerators; progress then stays linear.
    return t;
}

}  // namespace engine
