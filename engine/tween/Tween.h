// Tweens: a value of an object (position, scale, rotation, colour, any float) moving to an end
// value over a duration in game time, with a delay, an easing curve and a completion callback.
//
//   Tweens::LocalMoveY(bit, 1.0f, 0.3f).SetEase(Ease::OutBack).SetDelay(0.05f * k)
//       .OnComplete([item = Ref<Item>(item)] { if (item) item->ReturnToPool(); });
//
// A tween starts counting in the frame after it was made; after its delay it reads its start
// value, then reaches the end value exactly when delay + duration game seconds have passed
// (the completion callback runs in that frame, after the end value is written). A tween whose
// target is destroyed is dropped silently; Kill(target) drops every tween of an object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;

namespace detail {
struct TweenState;
}

// A handle to one tween; copies refer to the same tween. An empty handle ignores every call.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}

    // Seconds of game time before the tween reads its start value and begins to move.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = 0.0f);
    // Runs once, in the frame the end value is written (or at Kill with complete = true).
    Tween& OnComplete(std::function<void()> callback);

    // Stops the tween where it is; with `complete` it jumps to the end value and calls back first.
    void Kill(bool complete = false);
    // True from creation until it completes or is killed.
    bool IsActive() const;
    bool IsComplete() const;
    // Eased progress so far (0 before the start, 1 at the end).
    float progress() const;
    explicit operator bool() const { return static_cast<bool>(state_); }

private:
    std::shared_ptr<detail::TweenState> state_;
};

namespace Tweens {

// Moves along one local axis, the other two untouched.
Tween LocalMoveX(Transform* target, float to, float duration);
Tween LocalMoveY(Transform* target, float to, float duration);
Tween LocalMoveZ(Transform* target, float to, float duration);
Tween LocalMove(Transform* target, Vector3 to, float duration);
// World position.
Tween Move(Transform* target, Vector3 to, float duration);
Tween MoveX(Transform* target, float to, float duration);
Tween MoveY(Transform* target, float to, float duration);
Tween MoveZ(Transform* target, float to, float duration);
// Local scale.
Tween Scale(Transform* target, Vector3 to, float duration);
Tween Scale(Transform* target, float to, float duration);
// World / local rotation to Euler degrees, the shortest way.
Tween Rotate(Transform* target, Vector3 toEuler, float duration);
Tween LocalRotate(Transform* target, Vector3 toEuler, float duration);
// Any float or colour of `target`, read through `getter` when the tween starts.
Tween Float(Object* target, std::function<float()> getter, std::function<void(float)> setter, float to,
            float duration);
Tween ColorTo(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color to,
              float duration);

// Kills the tweens of `target` (an object, or any component of a game object given as `target`);
// returns how many. With `complete` each jumps to its end and calls back first.
int Kill(const Object* target, bool complete = false);
int KillAll(bool complete = false);
// Tweens alive (not completed or killed) in the current engine.
int ActiveCount();

}  // namespace Tweens

}  // namespace engine
