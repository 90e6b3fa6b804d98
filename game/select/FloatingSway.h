// Bobs an object back and forth along one axis, forever, starting by itself.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

class FloatingSway : public engine::Behaviour {
public:
    bool Enabled = true;
    float Speed = 1.0f;
    float TravelDistance = 0.05f;
    bool X = false;
    bool Y = false;
    bool Z = false;
    engine::Vector3 pointA{0.0f};
    engine::Vector3 pointB{0.0f};

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    engine::Coroutine ISway();
    engine::Coroutine IMove(engine::Vector3 from, engine::Vector3 to);
};
