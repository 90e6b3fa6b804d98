// PlayModeStormCar: Storm in car mode: the helicopter (it flies).
#pragma once

#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Texture.h"
#include "game/playmode/IPlayerInputKey.h"
#include "game/playmode/Robot.h"

// Declares a flying robot that adds a hover height and a smiling face to the usual five actions.
// SettingInit raises the flight flag, which the joystick movement reads in order to stop the body
// when the stick is released. The eye material is shared between the singing action, which changes
// its texture, and EndAction, which undoes that. Keys other than the actions are ignored.
class PlayModeStormCar : public Robot, public IPlayerInputKey {
public:
    static constexpr const char* mainTex = "_MainTex";
    engine::Ref<engine::Renderer> eyeMeshRenderer;
    std::shared_ptr<engine::Texture> eyeSmileTexture;
    std::shared_ptr<engine::Material> eyeMaterial;
    // Must hold the normal texture before the first song ends, since EndAction hands it to
    // RestoreEyes.
    std::shared_ptr<engine::Texture> normalEye;
    // The strings must match the animator's parameter names exactly, as the hash is computed from
    // the text.
    int hashLookAround = engine::Animator::StringToHash("isLookAround");
    int hashPropellerAttack = engine::Animator::StringToHash("isPropellerAttack");
    int hashAirShow = engine::Animator::StringToHash("isAirShow");
    int hashHookAttack = engine::Animator::StringToHash("isHookAttack");
    int hashSing = engine::Animator::StringToHash("isSing");

    void Fields(engine::FieldVisitor& v) override {
        Robot::Fields(v);
        MARVASK_FIELD(v, eyeMeshRenderer);
        MARVASK_FIELD(v, eyeSmileTexture);
        MARVASK_FIELD(v, eyeMaterial);
        MARVASK_FIELD(v, normalEye);
        MARVASK_FIELD(v, hashLookAround);
        MARVASK_FIELD(v, hashPropellerAttack);
        MARVASK_FIELD(v, hashAirShow);
        MARVASK_FIELD(v, hashHookAttack);
        MARVASK_FIELD(v, hashSing);
    }

    // It flies: hovers at 10, or at 7.25 when reached by a transform.
    void SettingInit(float speedValue) override;
    void InputKey(const std::string&) override {}
    void InputAction1() override;
    void InputAction2() override;
    void InputAction3() override;
    void InputAction4() override;
    void InputAction5() override;
    void EndAction() override;
};
