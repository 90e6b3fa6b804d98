// RewardSpin: turns a reward model steadily around its up axis and bobs it gently, so a coin or a
// parts item catches the eye while it shows.
#pragma once

#include "engine/core/Behaviour.h"

class RewardSpin : public engine::Behaviour {
public:
    // Degrees per second around the local up axis (0: no turn).
    float degreesPerSecond = 180.0f;
    // Height of the bob above and below the rest position, and bobs per second.
    float bobHeight = 0.15f;
    float bobsPerSecond = 1.0f;

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Vector3 rest{0.0f};
    float clock = 0.0f;
    bool hasRest = false;
};
