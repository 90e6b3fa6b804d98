// Animation clips: keyframe tracks of the local position, rotation or scale of nodes below the
// animated object (addressed by path), plus animation events that call a named operation.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale };

// How a track moves between two keys: straight, holding the earlier key, or along a smooth curve
// whose tangents are taken from the neighbouring keys.
enum class Interpolation { Linear, Constant, Smooth };

// One key: a position, an Euler rotation in degrees or a scale.
struct Keyframe {
    float time = 0;
    Vector3 value{0.0f};
};

struct AnimationTrack {
    // Path of the node from the animated object ("" is the object itself, "Body/Arm" a descendant).
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  // sorted by time
    int channel = -1;            // index into the controller's channel list

    // The value at `time` (held before the first key and after the last).
    Vector3 Sample(float time) const;
};

// Calls `functionName` on the behaviours of the animated object when the clip passes `time`.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    MessageArg argument;
};

class AnimationClip {
public:
    std::string name;
    float length = 0;  // seconds
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time
};

}  // namespace engine
