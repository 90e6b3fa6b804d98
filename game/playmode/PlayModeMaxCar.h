// PlayModeMaxCar: Max in car mode: the fire truck.
// Holds its settings and animator ids; its actions come with the play-mode robot subsystem.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/audio/AudioAssets.h"
#include "game/playmode/Robot.h"

class PlayModeMaxCar : public Robot {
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
};
