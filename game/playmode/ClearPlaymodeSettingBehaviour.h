// ClearPlaymodeSettingBehaviour: the clear celebration set (placed high above the stage): its own
// camera films the robot of the mode the stage was entered with in its showcase pose, with
// fireworks and confetti, and the clear popup follows one pass of the robot's clear animation.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "game/data/DataRecords.h"

class Robot;

class ClearPlaymodeSettingBehaviour : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> clearCamera;
    engine::Ref<engine::GameObject> l_ConfettiEffect;
    engine::Ref<engine::GameObject> r_ConfettiEffect;
    engine::Ref<engine::GameObject> fireworkEffect;
    CharacterData characterData;
    // The celebration's own robot object.
    engine::Ref<engine::GameObject> character;
    bool isOriginMode = false;
    // When set at the first frame, the set initialises itself once.
    bool isInit = false;

    void Fields(engine::FieldVisitor& v) override;
    void Update() override;

    void Init();
    void CreateCharacter();
    void SetConfettiEffect();
    engine::Coroutine IWaitPopup(engine::Ref<Robot> robot);
    // The x and y of the celebration camera's viewport-to-world point of (pos.x, pos.y, 0).
    engine::Vector2 GetScreenPosition(engine::Vector2 pos) const;
};
