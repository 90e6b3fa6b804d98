// PlaymodeCharacterTransform: the dino/car change in a stage: the old robot plays its change, the
// other mode's robot takes its place, and the controls, cameras and marks follow.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/vcam/FreeLookCamera.h"

class Robot;
class UICanvasPlayerInputs;

class PlaymodeCharacterTransform : public engine::Behaviour {
public:
    // A robot model without its change or spawn animation must not hold the controls for ever: the
    // sequence goes on after this long (game time).
    static constexpr float kAnimationTimeout = 5.0f;

    engine::Ref<UICanvasPlayerInputs> uiCanvasPlayerInputs;
    // A scene animator whose bool "isChange" follows the mode.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> PanelVirtualButtonKey;  // not used by the sequence
    // True while the robot is in the other mode than the one the stage was entered with.
    bool isChange = false;

    void Fields(engine::FieldVisitor& v) override;

    // Starts the sequence unless one is half-way (isChange and the manager's isChangeMode disagree).
    void Init(engine::FreeLookCamera* playerFreeLook, engine::GameObject* character, Robot* robot);
    engine::Coroutine ITransform(engine::Ref<engine::FreeLookCamera> playerFreeLook,
                                 engine::Ref<engine::GameObject> prevCharacter, engine::Ref<Robot> robot);

    bool IsChange() const { return isChange; }
    // The sequence is running (from the request to the end of its last wait).
    bool IsTransforming() const { return transforming; }

private:
    // Waits until `target` has left the state `fromState` (and any transition) and reached
    // normalized time `at`, or the time limit has passed.
    static engine::WaitUntil UntilAnimation(engine::Ref<engine::Animator> target, int fromState, float at);
    static int StateOf(const engine::Animator* target);

    bool transforming = false;
};
