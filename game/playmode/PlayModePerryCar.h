// PlayModePerryCar: Perry in car mode: the ambulance.
#pragma once

#include "engine/anim/Animator.h"
#include "game/playmode/IPlayerInputKey.h"
#include "game/playmode/Robot.h"

// Declares a robot whose five actions each play one animation, with a single launched projectile.
// The inherited Robot part carries the state that the projectile handler reads, while
// IPlayerInputKey lets a dispatcher reach the actions. SettingInit must come before a shot,
// because it supplies the launch force.
class PlayModePerryCar : public Robot, public IPlayerInputKey {
public:
    // Speed added to the fire pill along its forward axis, whatever its mass; 0 until SettingInit
    // makes it 20.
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

    void SettingInit(float speedValue) override;
    void InputKey(const std::string&) override {}
    void InputAction1() override;
    void InputAction2() override;
    void InputAction3() override;
    void InputAction4() override;
    void InputAction5() override;
    // Launches the fire pill (action 4); a projectile fired while not aiming cannot hurt.
    void HandlerFireSkillChanged(FireProjectileEffect* fireProjectile) override;
};
