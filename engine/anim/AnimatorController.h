// Animator controllers: the parameters, states and transitions of an animated object, read from
// content documents (content/animators/<name>.json). Controllers are shared and read-only.
//
// {"parameters": [{"name": "isWalk", "type": "bool", "default": false}, {"name": "isClear", "type":
// "trigger"}],
//  "defaultState": "Idle",
//  "states": [{"name": "Idle", "clip": "Robot_Idle", "speed": 1, "loop": true, "tag": ""}],
//  "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "isWalk", "mode": "if"}],
//                   "hasExitTime": false, "exitTime": 1, "duration": 0.25, "offset": 0}],
//  "anyStateTransitions": [{"to": "Clear", "conditions": [{"parameter": "isClear", "mode": "if"}],
//                           "duration": 0, "canTransitionToSelf": false}],
//  "clips": [{"name": "Robot_Idle", "length": 1,
//             "tracks": [{"path": "Body/ArmL", "property": "localRotation", "interpolation": "linear",
//                         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 30]}]}],
//             "events": [{"time": 0.5, "function": "MovementSfxEvent", "int": 1}]}]}
//
// Condition modes: "if" (bool true / trigger set) and "ifNot" (bool false). Track properties:
// "localPosition", "localRotation" (Euler degrees), "localScale". Interpolation: "linear",
// "constant", "smooth". A transition's duration (the cross-fade) and offset are in seconds.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Fields.h"

namespace engine {

// The id of a parameter or state name (what Animator::StringToHash returns).
int AnimatorNameHash(std::string_view name);

enum class AnimatorControllerParameterType { Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot };

struct AnimatorCondition {
    int parameter = -1;  // index into parameters()
    AnimatorConditionMode mode = AnimatorConditionMode::If;
};

struct AnimatorStateTransition {
    int from = -1;  // state index; -1 for a transition from any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;                // normalized time of the source state
    float duration = 0;                // cross-fade seconds
    float offset = 0;                  // seconds into the destination state
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;  // "Base Layer.<name>"
    std::string tag;
    int clip = -1;  // index into animationClips(), -1 for an empty state
    float speed = 1;
    bool loop = false;
    std::vector<int> transitions;  // indices into transitions(), in document order
};

// One animated value: a property of the node at `path`.
struct AnimatorChannel {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
};

class AnimatorController {
public:
    // The layer name used by full state paths ("Base Layer.Idle").
    static constexpr std::string_view kBaseLayerName = "Base Layer";

    // Loads content/animators/<name>.json (shared while in use). On failure returns nullptr and
    // puts one message naming the file into `error`, or reports broken content when `error` is null.
    static std::shared_ptr<const AnimatorController> Load(std::string_view name,
                                                          std::string* error = nullptr);
    // Reads a controller document; nullptr and every problem (each naming the document) on failure.
    static std::shared_ptr<AnimatorController> FromJson(const Json& document, std::string_view name,
                                                        std::vector<std::string>* errors);

    const std::string& name() const { return name_; }
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorStateTransition>& transitions() const { return transitions_; }
    const std::vector<int>& anyStateTransitions() const { return anyStateTransitions_; }
    const std::vector<AnimatorChannel>& channels() const { return channels_; }
    // Every clip of the controller, in document order.
    const std::vector<AnimationClip>& animationClips() const { return clips_; }
    int defaultState() const { return defaultState_; }

    int FindParameter(int nameHash) const;
    int FindState(int nameHash) const;  // short or full-path hash
    const AnimationClip* ClipOf(const AnimatorState& state) const {
        return state.clip >= 0 ? &clips_[static_cast<size_t>(state.clip)] : nullptr;
    }

private:
    std::string name_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorStateTransition> transitions_;
    std::vector<int> anyStateTransitions_;
    std::vector<AnimatorChannel> channels_;
    std::vector<AnimationClip> clips_;
    int defaultState_ = -1;
};

using AnimatorControllerHandle = std::shared_ptr<const AnimatorController>;

// Settings name a controller by its content name: "runtimeAnimatorController": "RobotHub".
template <>
struct FieldTraits<AnimatorControllerHandle> {
    static void Read(AnimatorControllerHandle& value, const Json& json, ReadContext& context);
    static void Write(const AnimatorControllerHandle& value, Json& json, const WriteContext& context);
};

}  // namespace engine
