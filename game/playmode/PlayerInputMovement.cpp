// PlayerInputMovement: joystick movement at the physics step.
#include "game/playmode/PlayerInputMovement.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/playmode/Robot.h"

namespace {
// The wall ray starts this far above the robot's feet, so ground seams never stop it.
constexpr float kWallRayLift = 0.5f;
}

// Moves the robot at each physics step from the joystick state in PlayerInputs. Awake gathers the
// components and keeps a camera that was already assigned. FixedUpdate skips the step during
// actions and transforms, so they are not disturbed. Move then runs in order: state, speed, turn,
// wall test, and last the new position.
void PlayerInputMovement::Awake() {
    if (!cam) cam = engine::Camera::main();
    if (auto* inputs = GetComponent<PlayerInputs>()) playerInputs = inputs;
    if (auto* body = GetComponent<engine::Rigidbody>()) rigid = body;
    if (auto* owner = GetComponent<Robot>()) robot = owner;
}

void PlayerInputMovement::FixedUpdate() {
    if (!playerInputs || !playerInputs->movement) return;
    if (playerInputs->states == States::Transform || playerInputs->states == States::Action) return;
    Move();
}

float PlayerInputMovement::RoundToThousandths(float value) {
    // The default rounding mode sends halves to the even neighbour.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * 1000.0) / 1000.0);
}

void PlayerInputMovement::Move() {
    float d = engine::Time::fixedDeltaTime();
    engine::Vector2 move = playerInputs->move;
    bool still = move == engine::Vector2(0.0f);
    float target = playerInputs->sprint ? sprintSpeed : moveSpeed;
    if (still) {
        // An agent-driven robot keeps its state when the stick is at rest; only its body velocity
        // is cleared.
        if (robot && robot->isAgent) {
            if (rigid && !rigid->isKinematic) rigid->SetVelocity(engine::Vector3(0.0f));
            return;
        }
        playerInputs->states = States::Idle;
        if (robot && robot->isFlightRobot && rigid && !rigid->isKinematic) rigid->SetVelocity(engine::Vector3(0.0f));
        target = 0;
    } else {
        playerInputs->states = States::Move;
    }

    engine::Vector3 velocity = rigid ? rigid->velocity() : engine::Vector3(0.0f);
    float current = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
    float magnitude = playerInputs->analogMovement ? glm::length(move) : 1.0f;
    if (current < target - 0.1f || current > target + 0.1f) {
        // With a current speed of 0, a target of 20, a full stick and a step of 0.02 s, the factor
        // is 0.02 * 10 = 0.2 and the speed becomes 4.
        speed = RoundToThousandths(current + (target * magnitude - current) * engine::Mathf::Clamp01(d * speedChangeRate));
    } else {
        speed = target;
    }

    engine::Transform* t = transform();
    if (!still) {
        engine::Vector3 input = engine::Vec3::Normalize(engine::Vector3(move.x, 0, move.y));
        float cameraHeading = cam ? cam->transform()->eulerAngles().y : 0.0f;
        // A stick pushed right gives atan2(1, 0) = 90 degrees; with the camera heading at 30 the
        // target is 120.
        targetRotation = std::atan2(input.x, input.z) * engine::Mathf::Rad2Deg + cameraHeading;
        float heading = engine::Mathf::SmoothDampAngle(t->eulerAngles().y, targetRotation, rotationVelocity,
                                                       rotationSmoothTime, d, engine::Mathf::Infinity);
        t->SetEulerAngles(engine::Vector3(0, heading, 0));
    }

    engine::Vector3 origin = t->position();
    if (speed != 0) {
        engine::Vector3 rayOrigin = origin + engine::Vector3(0, kWallRayLift, 0);
        // The ray's length follows moveSpeed: 20 gives 2 units. Returning only after the turn lets
        // a blocked robot rotate away from the wall.
        if (engine::Physics::Raycast(rayOrigin, t->forward(), moveSpeed * 0.1f, engine::LayerMask::GetMask({"Wall"})))
            return;
    }
    // Travel follows the target heading, not the smoothed one, so the robot moves where the stick
    // points while its body is still turning.
    engine::Vector3 direction = engine::Vec3::Normalize(engine::Quat::Euler(0, targetRotation, 0) * engine::Vectors::forward);
    // The transform, not a body move: a move queued for the next step would undo what the hover,
    // flight and charge routines put on the transform in between.
    if (speed != 0) t->SetPosition(origin + direction * speed * d);
}
