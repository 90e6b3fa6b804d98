// DetectRobotFallenBehaviour: on the trigger volume below the stage: a robot that falls in is put
// back at the stage's start point; falling debris is removed.
#pragma once

#include "engine/core/Behaviour.h"

class DetectRobotFallenBehaviour : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};
