// PlayModeStorm: Storm in dino mode: the flying dino.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Texture.h"
#include "game/playmode/IPlayerInputKey.h"
#include "game/playmode/Robot.h"

// Declares a robot whose five actions each trigger one animation, with eyes that are put back to
// normal when an action ends. SettingInit passes the eye renderer, material and normal texture to
// the base's eye helper, and EndAction later uses the same material and texture. The actions are
// reached through IPlayerInputKey, and other keys are ignored.
class PlayModeStorm : public Robot, public IPlayerInputKey {
public:
    static constexpr const char* mainTex = "_MainTex";
    engine::Ref<engine::Renderer> eyeMeshRenderer;
    std::shared_ptr<engine::Texture> eyeBlinkTexture;
    std::shared_ptr<engine::Material> eyeMaterial;
    std::shared_ptr<engine::Texture> normalEye;
    // Each hash comes from a parameter name, so a renamed animator parameter must be renamed here
    // too, or the action no longer reaches it.
    int hashTailAttack = engine::Animator::StringToHash("isTailAttack");
    int hashLookAround = engine::Animator::StringToHash("isLookAround");
    int hashHeadButting = engine::Animator::StringToHash("isHeadButting");
    int hashHumming = engine::Animator::StringToHash("isHumming");
    int hashCrash = engine::Animator::StringToHash("isCrash");

    void Fields(engine::FieldVisitor& v) override {
        Robot::Fields(v);
        MARVASK_FIELD(v, eyeMeshRenderer);
        MARVASK_FIELD(v, eyeBlinkTexture);
        MARVASK_FIELD(v, eyeMaterial);
        MARVASK_FIELD(v, normalEye);
        MARVASK_FIELD(v, hashTailAttack);
        MARVASK_FIELD(v, hashLookAround);
        MARVASK_FIELD(v, hashHeadButting);
        MARVASK_FIELD(v, hashHumming);
        MARVASK_FIELD(v, hashCrash);
    }

    void SettingInit(float speedValue) override;
    void InputKey(const std::string&) override {}
    void InputAction1() override;
    void InputAction2() override;
    void InputAction3() override;
    void InputAction4() override;
    void InputAction5() override;
    void EndAction() override;
};
