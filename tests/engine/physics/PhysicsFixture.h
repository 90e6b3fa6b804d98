// Shared fixture for the physics tests: a headless engine stepped at the fixed step, a physics world,
// helpers that make bodies and colliders, and a behaviour that records the contacts it hears.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestEngine.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

// Records every contact report as "<Kind>:<other object's name>".
class ContactLog final : public engine::Behaviour {
public:
    std::vector<std::string> events;
    void OnTriggerEnter(engine::Collider* other) override { Add("TriggerEnter", other); }
    void OnTriggerStay(engine::Collider* other) override { Add("TriggerStay", other); }
    void OnTriggerExit(engine::Collider* other) override { Add("TriggerExit", other); }
    void OnCollisionEnter(const engine::Collision& c) override {
        Add("CollisionEnter", c.collider);
        lastCollision = c;
    }
    void OnCollisionStay(const engine::Collision& c) override { Add("CollisionStay", c.collider); }
    void OnCollisionExit(const engine::Collision& c) override { Add("CollisionExit", c.collider); }
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }
    engine::Collision lastCollision;

private:
    void Add(const char* kind, engine::Collider* other) {
        events.push_back(std::string(kind) + ":" + (other ? other->gameObject()->name : "?"));
    }
};

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        frameTime = 0.02f;  // one fixed step per frame
        EngineTest::SetUp();
        world = std::make_unique<engine::PhysicsWorld>(engine());
    }
    void TearDown() override {
        EngineTest::TearDown();
        world.reset();
        engine::Physics::SetGravity({0, -9.81f, 0});
    }

    // A box collider object; static scenery unless given a body.
    engine::BoxCollider* Box(const std::string& name, engine::Vector3 position, engine::Vector3 size,
                             engine::Transform* parent = nullptr) {
        auto* go = engine::GameObject::Create(name, parent);
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        return box;
    }
    engine::Rigidbody* Body(engine::Collider* collider, float mass = 1.0f) {
        auto* rb = collider->gameObject()->AddComponent<engine::Rigidbody>();
        rb->mass = mass;
        return rb;
    }
    static ContactLog* Log(engine::Component* on) { return on->gameObject()->AddComponent<ContactLog>(); }

    std::unique_ptr<engine::PhysicsWorld> world;
};

}  // namespace test
