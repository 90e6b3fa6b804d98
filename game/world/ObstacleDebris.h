// ObstacleDebris: one piece of an obstacle's body: still until released, then it cracks, drops,
// flies off in a burst, chars, and shrinks away.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/ObstacleType.h"

class ObstacleDebris : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Material>> materials;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::MeshCollider> meshCollider;
    engine::Ref<engine::Rigidbody> debrisRigidbody;
    float duration = 5.0f;
    float smoothness = 0.02f;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);
    // Creation step: the piece's renderer, its shared materials, collider and body.
    void Awake() override;

    void SetCrack();
    void DropPart();
    void SetGravity(ObstacleType obstacleType, engine::Transform* center);
    void DebrisScaleDown();
    void SetBurn();
    engine::Coroutine IDebrisScaleDown();
    engine::Coroutine ISetBurn();
};
