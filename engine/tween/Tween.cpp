// Tween bookkeeping and the runner that advances every tween once per frame in game time.
#include "engine/tween/Tween.h"

#include <cmath>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {

// Time is kept in whole microseconds so that a tween ends in exactly the frame its duration says.
inline int64_t Ticks(double seconds) {
    // Rounding also absorbs float error: 0.1f is slightly above 0.1 but still gives 100000, so
    // three such frames add up to exactly the 300000 of a 0.3 s tween.
    return std::llround(seconds * 1e6);
}

// The record shared by the runner's list and the Tween handles, so a change through a handle
// reaches the running tween. It waits out its delay, captures the start value, applies eased
// values and ends once, as either complete or killed.
struct TweenState {
    Ref<Object> target;
    bool targetSet = false;
    // Reads the start value; `apply` writes the value at eased progress e (may pass 1 for overshoot).
    std::function<void()> capture;
    std::function<void(float e)> apply;
    std::function<void()> onComplete;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    float period = 0;
    int64_t delay = 0;
    int64_t duration = 0;
    // Counts from the first update after creation and includes the delay.
    int64_t elapsed = 0;
    int64_t createdFrame = 0;
    bool started = false;
    bool complete = false;
    bool killed = false;
    float progress = 0;

    bool Alive() const { return !complete && !killed; }
    bool TargetGone() const { return targetSet && target.get() == nullptr; }
    // The start value is read here and not at creation, so a delayed tween sets out from wherever
    // its target is when the delay ends.
    void Start() {
        started = true;
        if (capture) capture();
    }
    // Shared end of a tween that ran its time and of Kill(true). The order matters: the final
    // value is applied and `complete` set before the callback, so the callback sees a finished
    // tween and killing it again does nothing.
    void Finish() {
        // A tween completed during its delay has no start value yet, and `apply` may read it.
        if (!started) Start();
        progress = 1;
        if (apply) apply(1.0f);
        complete = true;
        if (onComplete) {
            // Moved out first, so a callback that calls OnComplete on its own handle does not
            // replace the function that is running.
            auto callback = std::move(onComplete);
            onComplete = nullptr;
            callback();
        }
    }
};

}  // namespace detail

namespace {

using detail::TweenState;

// The hidden object that advances tweens; one per engine, made on first use and kept across scenes.
class TweenRunner final : public Behaviour {
public:
    static inline Ref<TweenRunner> instance;
    std::vector<std::shared_ptr<TweenState>> tweens;

    // Returns nullptr without an engine, in which case Make hands out an empty handle.
    static TweenRunner* Get() {
        if (instance) return instance.get();
        if (!Engine::Current()) return nullptr;
        GameObject* go = GameObject::Create("[Tweens]");
        Object::DontDestroyOnLoad(go);
        instance = go->AddComponent<TweenRunner>();
        return instance.get();
    }

    void Update() override {
        const int64_t frame = Time::frameCount();
        const int64_t step = detail::Ticks(Time::deltaTime());
        // Index loop: callbacks may add tweens (they start next frame).
        for (size_t i = 0; i < tweens.size(); ++i) {
            // Holds its own pointer, because a callback that adds a tween can reallocate the
            // vector.
            std::shared_ptr<TweenState> t = tweens[i];
            // A callback earlier in this pass may have killed it; finished entries stay in the
            // list until the loop is over.
            if (!t->Alive()) continue;
            // Checked before anything is captured or applied. A tween whose target is gone ends
            // without its completion callback.
            if (t->TargetGone()) {
                t->killed = true;
                continue;
            }
            // Makes the length independent of when in the frame the tween was created, and is what
            // holds back tweens added by callbacks.
            if (t->createdFrame >= frame) continue;
            t->elapsed += step;
            // With a delay of 0.2 s and frames of 0.1 s, the second counted frame reaches the
            // delay and starts the tween with `run` at 0.
            if (t->elapsed < t->delay) continue;
            if (!t->started) t->Start();
            int64_t run = t->elapsed - t->delay;
            // Also catches a duration of 0, which would divide by zero below.
            if (run >= t->duration) {
                t->Finish();
                continue;
            }
            float linear = static_cast<float>(static_cast<double>(run) / static_cast<double>(t->duration));
            // Holds the eased value, so it can leave 0..1 with the Back and Elastic curves.
            t->progress = EaseValue(t->ease, linear, t->overshoot, t->period);
            if (t->apply) t->apply(t->progress);
        }
        // Removal waits until here so that indexes stay valid during the loop.
        std::erase_if(tweens, [](const std::shared_ptr<TweenState>& t) { return !t->Alive(); });
    }

    // Marks the states killed so that handles still held elsewhere report inactive; no completion
    // callback runs.
    void OnDestroy() override {
        for (auto& t : tweens) t->killed = true;
        tweens.clear();
    }
};

// Every factory ends here. A dead target or a missing runner gives an empty handle, on which the
// Tween methods do nothing.
Tween Make(Object* target, float duration, std::function<void()> capture, std::function<void(float)> apply) {
    if (!IsAlive(target)) return {};
    TweenRunner* runner = TweenRunner::Get();
    if (!runner) return {};
    auto state = std::make_shared<TweenState>();
    state->target = target;
    state->targetSet = true;
    state->capture = std::move(capture);
    state->apply = std::move(apply);
    // A negative duration counts as 0: the tween jumps to its end on the first update that runs
    // it.
    state->duration = std::max<int64_t>(0, detail::Ticks(duration));
    state->createdFrame = Time::frameCount();
    runner->tweens.push_back(state);
    return Tween(state);
}

// Not clamped, so overshoot is kept: from 0 to 10 with e = 1.1 gives 11.
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float e) {
    return a + (b - a) * e;
}

// A tween of one Vector3 property of a transform.
Tween VectorTween(Transform* target, Vector3 to, float duration, Vector3 (*get)(const Transform&),
                  void (*set)(Transform&, Vector3)) {
    // Shared by both functions below: `capture` writes the start value that `apply` later reads,
    // even if the functions are copied.
    auto from = std::make_shared<Vector3>(0.0f);
    Ref<Transform> ref(target);
    return Make(
        target, duration,
        [ref, from, get] {
            if (ref) *from = get(*ref);
        },
        [ref, from, to, set](float e) {
            if (ref) set(*ref, LerpUnclamped(*from, to, e));
        });
}

// A tween of one axis of a transform's position (local or world).
Tween AxisTween(Transform* target, int axis, float to, float duration, bool local) {
    auto from = std::make_shared<float>(0.0f);
    Ref<Transform> ref(target);
    return Make(
        target, duration,
        [ref, from, axis, local] {
            if (ref) *from = (local ? ref->localPosition() : ref->position())[axis];
        },
        [ref, from, to, axis, local](float e) {
            if (!ref) return;
            // Reads the position again on every step and changes one axis only, so MoveX and MoveY
            // can run together on one transform.
            Vector3 p = local ? ref->localPosition() : ref->position();
            p[axis] = *from + (to - *from) * e;
            if (local)
                ref->SetLocalPosition(p);
            else
                ref->SetPosition(p);
        });
}

Tween RotationTween(Transform* target, Vector3 toEuler, float duration, bool local) {
    auto from = std::make_shared<Quaternion>(Quat::identity());
    Quaternion to = Quat::Euler(toEuler);
    Ref<Transform> ref(target);
    return Make(
        target, duration,
        [ref, from, local] {
            if (ref) *from = local ? ref->localRotation() : ref->rotation();
        },
        [ref, from, to, local](float e) {
            if (!ref) return;
            // A quaternion and its negative are the same rotation; taking the sign nearer to the
            // start gives the shorter way. From 0 to 270 degrees about one axis, it turns 90
            // degrees backwards.
            Quaternion end = glm::dot(*from, to) < 0.0f ? -to : to;
            // The end is set exactly, without interpolation error. Above 1 the rotation carries on
            // past the target.
            Quaternion q = e == 1.0f ? to : glm::normalize(glm::slerp(*from, end, e));
            if (local)
                ref->SetLocalRotation(q);
            else
                ref->SetRotation(q);
        });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tween handle
// ---------------------------------------------------------------------------------------------
Tween& Tween::SetDelay(float seconds) {
    if (state_) state_->delay = std::max<int64_t>(0, detail::Ticks(seconds));
    return *this;
}

// The runner reads these on each update, so a change to a running tween shows at its next step.
Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
    if (state_) {
        state_->ease = ease;
        state_->overshoot = overshoot;
        state_->period = period;
    }
    return *this;
}

// There is one slot, so a second call replaces the first callback.
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (state_) state_->onComplete = std::move(callback);
    return *this;
}

// With `complete`, the tween jumps to its end value and runs its callback, unless the target is
// gone. Without it, values stay where they are and no callback runs. Ended tweens are left alone.
void Tween::Kill(bool complete) {
    if (!state_ || !state_->Alive()) return;
    if (complete && !state_->TargetGone())
        state_->Finish();
    else
        state_->killed = true;
}

bool Tween::IsActive() const {
    return state_ && state_->Alive();
}
bool Tween::IsComplete() const {
    return state_ && state_->complete;
}
// 0 until the delay is over, 1 once complete; a killed tween keeps its last value.
float Tween::progress() const {
    return state_ ? state_->progress : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Factories
// ---------------------------------------------------------------------------------------------
namespace Tweens {

// The one-axis factories differ only in the axis index, 0 to 2 for X to Z, and in the last
// argument, which is true for local space.
Tween LocalMoveX(Transform* t, float to, float d) {
    return AxisTween(t, 0, to, d, true);
}
Tween LocalMoveY(Transform* t, float to, float d) {
    return AxisTween(t, 1, to, d, true);
}
Tween LocalMoveZ(Transform* t, float to, float d) {
    return AxisTween(t, 2, to, d, true);
}
Tween MoveX(Transform* t, float to, float d) {
    return AxisTween(t, 0, to, d, false);
}
Tween MoveY(Transform* t, float to, float d) {
    return AxisTween(t, 1, to, d, false);
}
Tween MoveZ(Transform* t, float to, float d) {
    return AxisTween(t, 2, to, d, false);
}

Tween LocalMove(Transform* t, Vector3 to, float d) {
    return VectorTween(
        t, to, d, [](const Transform& x) { return x.localPosition(); },
        [](Transform& x, Vector3 v) { x.SetLocalPosition(v); });
}

Tween Move(Transform* t, Vector3 to, float d) {
    return VectorTween(
        t, to, d, [](const Transform& x) { return x.position(); },
        [](Transform& x, Vector3 v) { x.SetPosition(v); });
}

Tween Scale(Transform* t, Vector3 to, float d) {
    return VectorTween(
        t, to, d, [](const Transform& x) { return x.localScale(); },
        [](Transform& x, Vector3 v) { x.SetLocalScale(v); });
}

Tween Scale(Transform* t, float to, float d) {
    return Scale(t, Vector3(to), d);
}
Tween Rotate(Transform* t, Vector3 e, float d) {
    return RotationTween(t, e, d, false);
}
Tween LocalRotate(Transform* t, Vector3 e, float d) {
    return RotationTween(t, e, d, true);
}

// `target` only decides how long the tween lives and how Kill finds it; the value goes through the
// getter and setter alone. Without a getter it starts from 0.
Tween Float(Object* target, std::function<float()> getter, std::function<void(float)> setter, float to,
            float duration) {
    auto from = std::make_shared<float>(0.0f);
    return Make(
        target, duration,
        [getter, from] {
            if (getter) *from = getter();
        },
        [setter, from, to](float e) {
            if (setter) setter(*from + (to - *from) * e);
        });
}

Tween ColorTo(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color to,
              float duration) {
    auto from = std::make_shared<Color>(0.0f);
    return Make(
        target, duration,
        [getter, from] {
            if (getter) *from = getter();
        },
        [setter, from, to](float e) {
            if (setter) setter(*from + (to - *from) * e);
        });
}

namespace {
// Tweens usually target a component, so passing a GameObject also matches tweens on its
// components. The reverse does not hold: a component matches only tweens made on itself.
bool Matches(const TweenState& t, const Object* target) {
    Object* own = t.target.get();
    if (!own) return false;
    if (own == target) return true;
    auto* component = dynamic_cast<Component*>(own);
    return component && component->gameObject() == target;
}
}  // namespace

// Kills every live tween `pick` accepts; works on a copy since completion callbacks may start or
// kill other tweens.
template <class Pick>
int KillWhere(bool complete, Pick pick) {
    // Looks at the instance directly, because Get would create a runner just to find it empty.
    if (!TweenRunner::instance) return 0;
    int count = 0;
    auto list = TweenRunner::instance->tweens;
    for (auto& t : list) {
        // Tested for each entry at its turn, since the callback of an earlier one may have ended
        // it. Tweens started by callbacks are not in the copy and survive, even under KillAll.
        if (!t->Alive() || !pick(*t)) continue;
        Tween(t).Kill(complete);
        ++count;
    }
    return count;
}

int Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return KillWhere(complete, [target](const TweenState& t) { return Matches(t, target); });
}

int KillAll(bool complete) {
    return KillWhere(complete, [](const TweenState&) { return true; });
}

int ActiveCount() {
    if (!TweenRunner::instance) return 0;
    int count = 0;
    // Counts live entries instead of taking the list size, because ended tweens stay listed until
    // the next Update has finished.
    for (auto& t : TweenRunner::instance->tweens) count += t->Alive() ? 1 : 0;
    return count;
}

}  // namespace Tweens

}  // namespace engine
