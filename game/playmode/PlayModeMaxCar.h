// PlayModeMaxCar: Max in car mode: the fire truck.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/audio/AudioAssets.h"
#include "game/playmode/IPlayerInputKey.h"
#include "game/playmode/Robot.h"

class PlayModeMaxCar : public Robot, public IPlayerInputKey {
public:
    std::shared_ptr<engine::AudioClip> JumpingSfx;
    float accellSpd = 15;
    int hashLookAround = engine::Animator::StringToHash("isLookAround");
    int hashWaterShot = engine::Animator::StringToHash("isWaterShot");
    int hashCheck = engine::Animator::StringToHash("isCheck");
    int hashTackle = engine::Animator::StringToHash("isTackle");
    int hashJump = engine::Animator::StringToHash("isJump");

    void Fields(engine::FieldVisitor& v) override {
        Robot::Fields(v);
        MARVASK_FIELD(v, JumpingSfx);
        MARVASK_FIELD(v, accellSpd);
        MARVASK_FIELD(v, hashLookAround);
        MARVASK_FIELD(v, hashWaterShot);
        MARVASK_FIELD(v, hashCheck);
        MARVASK_FIELD(v, hashTackle);
        MARVASK_FIELD(v, hashJump);
    }

    // The base's operations and this robot's own for animation events.
    static void Methods(engine::MethodTable& t);
    void SettingInit(float speedValue) override;
    void InputKey(const std::string&) override {}
    void InputAction1() override;
    void InputAction2() override;
    void InputAction3() override;
    void InputAction4() override;
    void InputAction5() override;
    // Action 2: the tackle, a charge ahead (straight at an obstacle, or out and back when free).
    void Tackle();
    void JumpSfx();

private:
    engine::Coroutine IAimedTackle();
    engine::Coroutine IFreeTackle();
    engine::Coroutine IJumpSfx();
};
