// The navigation tests' fixture: a headless engine with physics and navigation, and small maps
// built from box colliders under a NavMeshSurface.
#pragma once

#include <memory>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestEngine.h"

namespace test {

using namespace engine;

class NavMeshTest : public EngineTest {
protected:
    void SetUp() override {
        frameTime = 0.05f;
        EngineTest::SetUp();
        physics = std::make_unique<PhysicsWorld>(engine());
        nav = std::make_unique<NavMeshSystem>(engine());
    }
    void TearDown() override {
        EngineTest::TearDown();
        nav.reset();
        physics.reset();
        NavMesh::ClearCache();
    }
    static BoxCollider* Box(const char* name, Transform* parent, Vector3 position, Vector3 size) {
        auto* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    // A 20 x 20 m floor (top at y = 0) with a wall across x = 0 from z = -5 to 5 unless `open`.
    NavMeshSurface* Map(const char* key, bool wall, bool buildOnEnable = true) {
        auto* root = GameObject::Create(key);
        auto* surface = root->AddComponent<NavMeshSurface>();
        surface->cacheKey = key;
        surface->buildOnEnable = false;
        Box("Floor", root->transform(), {0, -0.5f, 0}, {20, 1, 20});
        if (wall) {
            BoxCollider* w = Box("Wall", root->transform(), {0, 1, 0}, {0.5f, 2, 10});
            w->gameObject()->layer = LayerMask::NameToLayer("Wall");
        }
        if (buildOnEnable) {
            surface->buildOnEnable = true;
            surface->OnEnable();
        }
        return surface;
    }
    NavMeshAgent* Agent(Vector3 at) {
        auto* go = GameObject::Create("Robot");
        go->transform()->SetPosition(at);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->speed = 3;
        return agent;
    }

    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<NavMeshSystem> nav;
};

}  // namespace test
