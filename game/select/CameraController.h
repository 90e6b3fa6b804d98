// The assembly stage's camera rig: turns the robot in 90° steps on a swipe, glides to a piece,
// and stages the clear view (showcase background, light, confetti and fireworks).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "game/foundation/Singleton.h"

class CameraController : public Pellix::Util::Singleton<CameraController> {
public:
    engine::Ref<engine::GameObject> subCamera;
    engine::Ref<engine::GameObject> backGround;
    engine::Ref<engine::GameObject> completeBackGround;
    engine::Ref<engine::GameObject> l_ConfettiEffect;
    engine::Ref<engine::GameObject> r_ConfettiEffect;
    engine::Ref<engine::GameObject> fireWorkEffect;
    engine::Ref<engine::GameObject> lightEffect;
    // The piece the player is holding; rotation is blocked while it is set.
    engine::Ref<engine::GameObject> selectedObject;
    float lastMosuePosX = 0.0f;
    bool isScroll = false;
    bool isInput = false;
    bool isClear = false;
    bool isRotate = false;
    bool isHave = false;
    engine::Vector3 clearPosition{0.0f, 0.0f, 20.0f};
    // The camera the rig carries; the first camera below the rig when left empty.
    engine::Ref<engine::Camera> mainCamera;

    // --- properties ---
    void SetSelectedObject(engine::GameObject* piece) { selectedObject = piece; }
    engine::GameObject* SelectedObject() const { return selectedObject.get(); }
    void SetIsScroll(bool value) { isScroll = value; }
    bool IsScroll() const { return isScroll; }
    void SetIsInput(bool value) { isInput = value; }
    bool IsInput() const { return isInput; }
    void SetIsClear(bool value) { isClear = value; }
    bool IsClear() const { return isClear; }
    bool IsRotate() const { return isRotate; }
    void SetIsHave(bool value) { isHave = value; }
    bool IsHave() const { return isHave; }

    void Init();
    // Turns the rig to yaw `targetAngle` and pitch `targetAngleX`, the short way round.
    void Rotate(float targetAngle, float targetAngleX);
    void MovetoCamera(engine::GameObject* target);
    // The clear view: stops every glide and turn, shows the showcase background.
    void StopCameraMove();
    // Light, confetti at both lower corners and, a second later, fireworks.
    void SetClearEffect();
    // The main camera's world point for a viewport point, as (x, y).
    engine::Vector2 GetScreenPosition(engine::Vector2 viewport) const;

    engine::Camera* MainCamera() const;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

protected:
    void Update() override;

private:
    engine::Coroutine IRotate(float targetAngle, float targetAngleX);
    engine::Coroutine IMoveCamera(engine::Ref<engine::GameObject> target);
    engine::Coroutine IClearEffect();
};
