// The bobbing moves between the two end points.
#include "game/select/FloatingSway.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void FloatingSway::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, Enabled);
    MARVASK_FIELD(v, Speed);
    MARVASK_FIELD(v, TravelDistance);
    MARVASK_FIELD(v, X);
    MARVASK_FIELD(v, Y);
    MARVASK_FIELD(v, Z);
    MARVASK_FIELD(v, pointA);
    MARVASK_FIELD(v, pointB);
}

void FloatingSway::Start() {
    pointA = transform()->position();
    engine::Vector3 axis = X   ? engine::Vector3(1, 0, 0)
                           : Y ? engine::Vector3(0, 1, 0)
                               : engine::Vector3(0, 0, 1);
    pointB = pointA + axis * TravelDistance;
    StartCoroutine(ISway());
}

engine::Coroutine FloatingSway::ISway() {
    while (true) {
        co_await IMove(pointA, pointB);
        co_await IMove(pointB, pointA);
        // With the sway switched off the moves end at once; wait a frame so the loop does not spin.
        if (!Enabled) co_await engine::NextFrame{};
    }
}

engine::Coroutine FloatingSway::IMove(engine::Vector3 from, engine::Vector3 to) {
    const float rate = Speed / 3.0f * 0.5f;
    float i = 0.0f;
    while (i < 1.0f && Enabled) {
        i += engine::Time::deltaTime() * rate;
        transform()->SetPosition(engine::Vec3::Lerp(from, to, i));
        co_await engine::NextFrame{};
    }
}
