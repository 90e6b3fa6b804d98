// PlayModePerry: Perry in dino mode: the doctor dino.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Texture.h"
#include "game/playmode/IPlayerInputKey.h"
#include "game/playmode/Robot.h"

// Combines the shared Robot behaviour with the key interface, so that an input dispatcher can call
// the five actions without knowing the concrete robot. SettingInit has to run before the first
// shot, since the launch force starts at 0. The eye material is shared state: the charm coroutine
// changes its texture and scale, and EndAction restores the normal texture. InputKey is empty, so
// keys other than the actions have no effect here.
class PlayModePerry : public Robot, public IPlayerInputKey {
public:
    static constexpr const char* mainTex = "_MainTex";
    engine::Ref<engine::Renderer> eyeMeshRenderer;
    std::shared_ptr<engine::Texture> eyeWinkTexture;
    std::shared_ptr<engine::Texture> eyeShyTexture;
    std::shared_ptr<engine::Material> eyeMaterial;
    // The texture that EndAction restores and that the charm shows between its two winks.
    std::shared_ptr<engine::Texture> normalEye;
    // Applied as a velocity change, so the launch speed does not depend on the projectile's mass.
    // SettingInit overwrites it with 12.
    float fireForce = 0;
    int hashFirePill = engine::Animator::StringToHash("isFirePill");
    int hashLookAround = engine::Animator::StringToHash("isLookAround");
    int hashKick = engine::Animator::StringToHash("isKick");
    int hashCharm = engine::Animator::StringToHash("isCharm");
    int hashFireBandage = engine::Animator::StringToHash("isFireBandage");

    void Fields(engine::FieldVisitor& v) override {
        Robot::Fields(v);
        MARVASK_FIELD(v, eyeMeshRenderer);
        MARVASK_FIELD(v, eyeWinkTexture);
        MARVASK_FIELD(v, eyeShyTexture);
        MARVASK_FIELD(v, eyeMaterial);
        MARVASK_FIELD(v, normalEye);
        MARVASK_FIELD(v, fireForce);
        MARVASK_FIELD(v, hashFirePill);
        MARVASK_FIELD(v, hashLookAround);
        MARVASK_FIELD(v, hashKick);
        MARVASK_FIELD(v, hashCharm);
        MARVASK_FIELD(v, hashFireBandage);
    }

    void SettingInit(float speedValue) override;
    void InputKey(const std::string&) override {}
    void InputAction1() override;
    void InputAction2() override;
    void InputAction3() override;
    void InputAction4() override;
    void InputAction5() override;
    void EndAction() override;
    // Aims and launches the fire pill (action 1) and the bandage (action 5).
    void HandlerFireSkillChanged(FireProjectileEffect* fireProjectile) override;

private:
    // Action 4: a mirrored wink, then a shy look.
    engine::Coroutine ICharm();
};
