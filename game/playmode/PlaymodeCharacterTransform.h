// PlaymodeCharacterTransform: the dino/car change in a stage: the old robot plays its change, the
// other mode's robot takes its place, and the controls, cameras and marks follow.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/vcam/FreeLookCamera.h"

class Robot;
class UICanvasPlayerInputs;

class PlaymodeCharacterTransform : public engine::Behaviour {
public:
    engine::Ref<UICanvasPlayerInputs> uiCanvasPlayerInputs;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> PanelVirtualButtonKey;
    // True while the robot is in the other mode than the one the stage was entered with.
    bool isChange = false;

    void Fields(engine::FieldVisitor& v) override;

    void Init(engine::FreeLookCamera* playerFreeLook, engine::GameObject* character, Robot* robot);
    engine::Coroutine ITransform(engine::Ref<engine::FreeLookCamera> playerFreeLook,
                                 engine::Ref<engine::GameObject> prevCharacter, engine::Ref<Robot> robot);

    bool IsChange() const { return isChange; }
};
