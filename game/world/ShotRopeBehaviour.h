// ShotRopeBehaviour: a rope effect's aim: at the obstacle the robot is acting on (a patient's anchor
// one unit higher), or else at the scenery straight ahead, or else a fixed length ahead.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class ShotRopeBehaviour : public engine::Behaviour {
public:
    // The rope's start, on the robot.
    engine::Ref<engine::GameObject> firePos;
    float radius = 0.3f;
    int rayLenght = 20;
    float maxDistance = 25.0f;
    engine::Vector3 startPosition{0.0f};
    engine::Vector3 targetPoint{0.0f};

    void Fields(engine::FieldVisitor& v) override;
    void Start() override { StartRope(); }

    void StartRope();
    engine::Vector3 StartPosition() const { return startPosition; }
    engine::Vector3 TargetPoint() const { return targetPoint; }
};
