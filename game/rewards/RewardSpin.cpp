// RewardSpin: the turn and the bob, in game time.
#include "game/rewards/RewardSpin.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

// Turns and bobs a model; OnEnable sets the rest position that Update moves around.
void RewardSpin::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, degreesPerSecond);
    MARVASK_FIELD(v, bobHeight);
    MARVASK_FIELD(v, bobsPerSecond);
}

void RewardSpin::OnEnable() {
    // Taken once only: reading it again after a disable in mid-bob would make the raised position
    // the new rest.
    if (!hasRest) {
        rest = transform()->localPosition();
        hasRest = true;
    }
    clock = 0.0f;
}

void RewardSpin::Update() {
    float dt = engine::Time::deltaTime();
    clock += dt;
    if (degreesPerSecond != 0.0f) transform()->Rotate(engine::Vector3(0.0f, 1.0f, 0.0f), degreesPerSecond * dt);
    // With the defaults, a clock of 0.25 gives sin(pi / 2) = 1, the full 0.15 above rest.
    float bob = bobHeight * std::sin(clock * bobsPerSecond * 2.0f * 3.14159265f);
    transform()->SetLocalPosition(rest + engine::Vector3(0.0f, bob, 0.0f));
}
