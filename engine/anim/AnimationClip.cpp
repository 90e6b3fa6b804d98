// Sampling of keyframe tracks.
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

// Evaluates one track at a given time. Times outside the keys hold the end values; otherwise a
// binary search finds the surrounding pair, which the interpolation mode then blends. The keys
// must be sorted by time.
Vector3 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return Vector3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The early returns leave a time strictly between the first and last key, so the search never
    // yields begin or end, and both i0 and i1 are valid.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    size_t i1 = static_cast<size_t>(next - keys.begin());
    size_t i0 = i1 - 1;
    const Keyframe& a = keys[i0];
    const Keyframe& b = keys[i1];
    float span = b.time - a.time;
    if (span <= 0.0f || interpolation == Interpolation::Constant) return a.value;
    float u = (time - a.time) / span;
    if (interpolation == Interpolation::Linear) return a.value + (b.value - a.value) * u;
    // Cubic Hermite with tangents from the neighbours (flat at the ends), scaled to this span.
    auto slope = [&](size_t i) -> Vector3 {
        if (i == 0 || i + 1 >= keys.size()) return Vector3(0.0f);
        float dt = keys[i + 1].time - keys[i - 1].time;
        return dt > 0.0f ? (keys[i + 1].value - keys[i - 1].value) / dt : Vector3(0.0f);
    };
    // Slopes are per second while u runs from 0 to 1, so a slope of 4 over a 0.5 s span becomes a
    // tangent of 2.
    Vector3 m0 = slope(i0) * span;
    Vector3 m1 = slope(i1) * span;
    float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * b.value +
           (u3 - u2) * m1;
}

}  // namespace engine
