// DetectRobotFallenBehaviour: the fall volume's catch.
#include "game/playmode/DetectRobotFallenBehaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/playmode/PlayModeManager.h"
#include "game/playmode/Robot.h"
#include "game/world/ObstacleDebris.h"

void DetectRobotFallenBehaviour::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* object = other->gameObject();
    if (Robot* robot = object->GetComponentInParent<Robot>()) {
        PlayModeManager* manager = PlayModeManager::Instance.get();
        MapWayPointData start = manager ? manager->mapWayPointData : MapWayPointData{};
        engine::Vector3 point(start.x, start.y, start.z);
        engine::Debug::Log("DetectRobotFallenBehaviour: " + robot->gameObject()->name + " is back at the start point");
        // The fall speed goes too, or the robot would drop through the ground at the start point.
        if (robot->robotRigidbody && !robot->robotRigidbody->isKinematic)
            robot->robotRigidbody->SetVelocity(engine::Vector3(0.0f));
        if (robot->navMeshAgent && robot->navMeshAgent->isActiveAndEnabled()) {
            robot->navMeshAgent->Warp(point);
            robot->SetIsAgent(true);  // the approach goes on from the start point
        }
        robot->transform()->SetPosition(point);
        return;
    }
    if (ObstacleDebris* debris = object->GetComponentInParent<ObstacleDebris>())
        engine::Object::Destroy(debris->gameObject());
}
