// PlayerInputMovement: moves and turns the robot from the joystick at every physics step: the speed
// eases toward the target speed, the heading follows the joystick (relative to the camera) with a
// critically damped turn, and a wall just ahead stops the advance but not the turn.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/playmode/PlayerInputs.h"

class Robot;

class PlayerInputMovement : public engine::Behaviour {
public:
    float moveSpeed = 2.0f;
    float sprintSpeed = 5.335f;
    float speedChangeRate = 10.0f;
    float rotationSmoothTime = 0.12f;
    engine::Ref<engine::Camera> cam;
    engine::Ref<PlayerInputs> playerInputs;
    engine::Ref<engine::Rigidbody> rigid;
    engine::Ref<Robot> robot;
    float speed = 0;
    float targetRotation = 0;
    float rotationVelocity = 0;
    float verticalVelocity = 0;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void FixedUpdate() override;
    // One physics step of joystick movement.
    void Move();

    // `value` rounded to three decimals, halves to the even neighbour (2.5 thousandths -> 2).
    static float RoundToThousandths(float value);
};
