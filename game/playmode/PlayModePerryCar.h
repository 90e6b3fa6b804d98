// PlayModePerryCar: Perry in car mode: the ambulance.
// Holds its settings and animator ids; its actions come with the play-mode robot subsystem.
#pragma once

#include "engine/anim/Animator.h"
#include "game/playmode/Robot.h"

class PlayModePerryCar : public Robot {
public:
    float fireForce = 0;
    int hashFirePill = engine::Animator::StringToHash("isFirePill");
    int hashLookAround = engine::Animator::StringToHash("isLookAround");
    int hashJump = engine::Animator::StringToHash("isJump");
    int hashCheck = engine::Animator::StringToHash("isCheck");
    int hashFireBandage = engine::Animator::StringToHash("isFireBandage");

    void Fields(engine::FieldVisitor& v) override {
        Robot::Fields(v);
        MARVASK_FIELD(v, fireForce);
        MARVASK_FIELD(v, hashFirePill);
        MARVASK_FIELD(v, hashLookAround);
        MARVASK_FIELD(v, hashJump);
        MARVASK_FIELD(v, hashCheck);
        MARVASK_FIELD(v, hashFireBandage);
    }
};
