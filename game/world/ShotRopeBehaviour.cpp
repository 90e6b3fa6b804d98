// ShotRopeBehaviour: where the rope goes.
#include "game/world/ShotRopeBehaviour.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "game/playmode/PlayModeManager.h"
#include "game/playmode/Robot.h"
#include "game/world/ObstacleController.h"

// Works out the two ends of a rope once, when the component starts. StartRope takes this object's
// position as the start, then picks the target from the robot's current obstacle or from a cast
// straight ahead. The points are not updated afterwards, so a moving target is not followed.
void ShotRopeBehaviour::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, firePos);
    MARVASK_FIELD(v, radius);
    MARVASK_FIELD(v, rayLenght);
    MARVASK_FIELD(v, maxDistance);
}

void ShotRopeBehaviour::StartRope() {
    startPosition = transform()->position();
    Robot* robot = nullptr;
    if (PlayModeManager* manager = PlayModeManager::Instance.get())
        if (engine::GameObject* character = manager->character.get()) robot = character->GetComponent<Robot>();
    if (robot && robot->isTriggerOn) {
        targetPoint = robot->obstaclePosition;
        engine::GameObject* target = robot->obstacle.get();
        auto* obstacle = target ? target->GetComponent<ObstacleController>() : nullptr;
        if (obstacle && obstacle->obstacleType == ObstacleType::patient) targetPoint.y += 1.0f;
        return;
    }
    engine::Vector3 forward = transform()->forward();
    engine::RaycastHit hit;
    // The cast is shorter than the fallback: with the defaults it looks 20 units ahead, and if
    // nothing is hit the rope ends 25 units ahead.
    if (engine::Physics::SphereCast(startPosition, radius, forward, hit, static_cast<float>(rayLenght),
                                    engine::LayerMask::GetMask({"Environment"})))
        targetPoint = hit.point;
    else
        targetPoint = startPosition + forward * maxDistance;
}
