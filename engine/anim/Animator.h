// Animator: plays an animator controller on an object built from separate parts, moving the
// part nodes named by the controller's clips (no skinning).
//
// Each Update the animator advances its state by the frame's game time × speed, follows the
// transitions whose conditions hold (any-state transitions first, then the current state's in
// order; at most one cross-fade at a time), writes the pose of every animated node (nodes the
// current state does not animate get the pose they had when bound), and then fires the animation
// events the clip passed. Times are counted in whole microseconds, so a state's normalized time
// after n frames of d seconds is exactly n·d / length, independent of the frame rate; a
// transition with exit time starts at the exact exit point and carries the rest of the frame into
// the next state. During a cross-fade the current state is still the source (as the state info
// reports it); the destination is the next state.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"

namespace engine {

class Transform;

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;
    // State time / clip length: rises past 1 for looping and for held (non-looping) states.
    float normalizedTime = 0;
    float length = 0;  // seconds of one pass of the state's clip
    float speed = 1;
    bool loop = false;
    int tagHash = 0;
    // True for the state's name or its full path ("Base Layer.Idle").
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

struct AnimatorClipInfo {
    const AnimationClip* clip = nullptr;
    float weight = 0;
};

class Animator : public Behaviour {
public:
    // Settings.
    AnimatorControllerHandle runtimeAnimatorController;  // may be replaced at run time
    float speed = 1;
    // When false (the default) re-enabling the animator restarts its default state.
    bool keepAnimatorStateOnDisable = false;

    void Fields(FieldVisitor& visitor) override;

    static int StringToHash(std::string_view name) { return AnimatorNameHash(name); }

    // Parameters (unknown names are ignored; Get returns false).
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    // A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    const std::vector<AnimatorControllerParameter>& parameters() const;
    int parameterCount() const { return static_cast<int>(parameters().size()); }

    // State queries; only layer 0 exists (other layers read empty).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    // The controller's clips, in its document order (empty without a controller).
    std::vector<const AnimationClip*> animationClips() const;

    // Jumps to a state (by name or full path) at a normalized time, ending any cross-fade.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    // Cross-fades to a state over `seconds`.
    void CrossFade(std::string_view stateName, float seconds, int layer = -1);

    // Puts every animated node back to its bound pose, binds the nodes again (new nodes record
    // their current pose), and restarts the default state with default parameter values.
    void Rebind();

    // The animated root is the object itself (no root motion): these read and write its pose.
    Vector3 rootPosition() const;
    Quaternion rootRotation() const;
    void SetRootPosition(Vector3 position);
    void SetRootRotation(Quaternion rotation);

    // Advances by `deltaTime` seconds at once (what Update does with the frame time).
    void Evaluate(float deltaTime);

    static void Methods(MethodTable&) {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Playback {
        int state = -1;
        int64_t ticks = 0;        // state time in microseconds (speed applied)
        int64_t eventTicks = -1;  // events up to here have fired
    };
    struct Binding {
        Ref<Transform> target;
        Vector3 defaultVector{0.0f};
        Quaternion defaultRotation{1, 0, 0, 0};
    };
    struct Value {
        Vector3 vector{0.0f};
        Quaternion rotation{1, 0, 0, 0};
    };

    void Bind();
    void RestoreBoundPose();
    void ResetStateMachine();
    void EnsureBound();
    const AnimatorState* StateOf(const Playback& p) const;
    AnimatorStateInfo InfoOf(const Playback& p) const;
    int64_t LengthTicks(const AnimatorState& state) const;
    float NormalizedTime(const Playback& p) const;
    void Enter(Playback& p, int state, int64_t ticks);
    void Advance(Playback& p, int64_t animatorTicks);
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    // Finds a transition to take now; `carry` receives the animator time past the exit point.
    int ChooseTransition(int64_t previousTicks, int64_t* carry) const;
    void StartTransition(int index, int64_t carry);
    void QueueEvents(Playback& p);
    void SamplePose(const Playback& p, std::vector<Value>& out) const;
    static void Apply(Transform* target, AnimatedProperty property, const Value& value);
    void WritePose();
    void FireEvents();

    AnimatorControllerHandle bound_;
    std::vector<Binding> bindings_;
    std::vector<uint8_t> values_;  // bool / trigger state per parameter
    Playback current_;
    Playback next_;
    bool inTransition_ = false;
    int64_t transitionElapsed_ = 0;
    int64_t transitionDuration_ = 0;
    bool wasDisabled_ = false;
    std::vector<Value> poseA_, poseB_;
    std::vector<const AnimationEvent*> pendingEvents_;
};

// Makes Animator readable from scene and prefab documents.
void RegisterAnimComponents();

}  // namespace engine
