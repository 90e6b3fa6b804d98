// Physics queries: rays (every hit or the nearest) with layer masks and distances, sphere casts,
// mesh colliders, colliders on a camera-space canvas, and a ray that stops a walker at a wall.
#include "PhysicsFixture.h"

#include <algorithm>

using namespace engine;

namespace test {
namespace {

class QueryTest : public PhysicsTest {
protected:
    // Three boxes along +z at 2, 4 and 6 m on the layers Default, Wall and Stage, plus a trigger at 8.
    void Row() {
        Box("Near", {0, 0, 2}, {1, 1, 0.2f});
        Box("Middle", {0, 0, 4}, {1, 1, 0.2f})->gameObject()->layer = LayerMask::NameToLayer("Wall");
        Box("Far", {0, 0, 6}, {1, 1, 0.2f})->gameObject()->layer = LayerMask::NameToLayer("Stage");
        Box("Sensor", {0, 0, 8}, {1, 1, 0.2f})->isTrigger = true;
        Box("Hidden", {0, 0, 9}, {1, 1, 0.2f})->gameObject()->layer = LayerMask::NameToLayer("Ignore Raycast");
    }
    static std::vector<std::string> Names(std::vector<RaycastHit> hits) {
        std::sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.gameObject()->name);
        return out;
    }
};

TEST_F(QueryTest, RaycastsFilterByLayerMaskDistanceAndTriggers) {
    Row();
    using Names_ = std::vector<std::string>;
    const uint32_t all = LayerMask::DefaultRaycastLayers;
    struct Case {
        uint32_t mask;
        float maxDistance;
        QueryTriggerInteraction triggers;
        Names_ every;
    } cases[] = {
        {all, Physics::kInfinity, QueryTriggerInteraction::UseGlobal, {"Near", "Middle", "Far", "Sensor"}},
        {all, Physics::kInfinity, QueryTriggerInteraction::Ignore, {"Near", "Middle", "Far"}},
        {LayerMask::GetMask({"Wall", "Stage"}), Physics::kInfinity, QueryTriggerInteraction::UseGlobal, {"Middle", "Far"}},
        {all, 4.5f, QueryTriggerInteraction::UseGlobal, {"Near", "Middle"}},
        {all, 1.0f, QueryTriggerInteraction::UseGlobal, {}},
        {LayerMask::Everything, Physics::kInfinity, QueryTriggerInteraction::UseGlobal,
         {"Near", "Middle", "Far", "Sensor", "Hidden"}},
    };
    for (const Case& c : cases) {
        auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, c.triggers);
        EXPECT_EQ(Names(hits), c.every) << "mask " << c.mask << " distance " << c.maxDistance;
        RaycastHit nearest;
        bool any = Physics::Raycast({0, 0, 0}, {0, 0, 3}, nearest, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(any, !c.every.empty());
        if (any) {
            EXPECT_EQ(nearest.gameObject()->name, c.every.front());
        }
    }

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.2f, 0.1f, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 1.9f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 1.9f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 0.2f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.transform(), hit.collider->transform());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})) << "no direction, no hit";
}

TEST_F(QueryTest, OneHitPerColliderAndBodiesReportTheirCollider) {
    // A body with two colliders (its own and a child's): each is one hit, naming the body.
    BoxCollider* hull = Box("Hull", {0, 0, 3}, {1, 1, 1});
    Rigidbody* rb = Body(hull);
    rb->isKinematic = true;
    Box("Turret", {0, 0, 5}, {1, 1, 1}, hull->transform());
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Hull", "Turret"}));
    for (auto& h : hits) EXPECT_EQ(h.rigidbody(), rb);
    for (auto& h : hits) EXPECT_EQ(h.transform(), hull->transform());
}

TEST_F(QueryTest, SphereCastFindsWhatARayMissesAndMeasuresTheCentreTravel) {
    Box("Post", {0.8f, 0, 5}, {1, 1, 1});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.gameObject()->name, "Post");
    EXPECT_NEAR(hit.distance, 4.5f - std::sqrt(0.25f - 0.09f), 0.03f);  // the sphere grazes the near-left edge
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 3)) << "beyond max distance";
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 20, LayerMask::GetMask({"Environment"})));
}

TEST_F(QueryTest, MeshCollidersAreHitFromTheFrontOnly) {
    // A quad in the xy plane at z = 3 facing -z (toward the origin): clockwise as seen from there.
    auto* go = GameObject::Create("Quad");
    go->transform()->SetPosition({0, 0, 3});
    auto* mesh = go->AddComponent<MeshCollider>();
    mesh->SetTriangles({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}, {0, 1, 2, 0, 2, 3, 0, 2, 9});
    EXPECT_EQ(mesh->triangleCount(), 2) << "the triangle with an index out of range is dropped";

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.5f, 0.2f, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0.5f, 0.2f, 6}, {0, 0, -1})) << "back faces are not hit";
    EXPECT_NEAR(mesh->bounds().size().x, 2.0f, 1e-3f);

    // Made convex, the same points are a (flat) hull a dynamic body can land on.
    mesh->convex = true;
    go->transform()->SetEulerAngles({90, 0, 0});
    BoxCollider* crate = Box("Crate", {0, 3, 3}, Vector3(0.5f));
    Body(crate);
    Step(60);
    EXPECT_NEAR(crate->transform()->position().y, 0.25f, 0.05f);
}

TEST_F(QueryTest, RayFromACameraHitsCellsOfACameraSpaceCanvas) {
    // A camera at (0, 10, -10) looking 45 degrees down; its canvas sits 5 m ahead, scaled to
    // 0.01 world units per pixel, with a 100 x 100 px cell at (150, 0) px on the UI layer.
    auto* camera = GameObject::Create("Camera");
    camera->transform()->SetPosition({0, 10, -10});
    camera->transform()->SetEulerAngles({45, 0, 0});
    auto* canvas = GameObject::Create("Canvas", camera->transform());
    canvas->transform()->SetLocalPosition({0, 0, 5});
    canvas->transform()->SetLocalScale(Vector3(0.01f));
    BoxCollider* cell = Box("Cell", {0, 0, 0}, {100, 100, 1}, canvas->transform());
    cell->transform()->SetLocalPosition({150, 0, 0});
    cell->gameObject()->layer = LayerMask::NameToLayer("UI");
    Step();

    Transform* cam = camera->transform();
    Vector3 towardCell = cam->TransformPoint({1.5f, 0.3f, 5}) - cam->position();
    Vector3 besideCell = cam->TransformPoint({0.3f, 0, 5}) - cam->position();
    auto hits = Physics::RaycastAll(cam->position(), towardCell, Physics::kInfinity, LayerMask::GetMask({"UI"}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, cell);
    // The front face is half a pixel (0.005 m) before the canvas plane; slanted rays against boxes
    // are exact to about a centimetre.
    EXPECT_NEAR(hits[0].distance, glm::length(towardCell) * (5 - 0.005f) / 5, 0.02f);
    EXPECT_TRUE(Physics::RaycastAll(cam->position(), besideCell).empty());

    // The canvas follows the camera: queries see the moved cell after a sync (explicit, or the first
    // query of a later frame).
    camera->transform()->SetPosition({100, 10, -10});
    Physics::SyncTransforms();
    EXPECT_EQ(Physics::RaycastAll(cam->position(), towardCell).size(), 1u);
    camera->transform()->SetPosition({-100, 10, -10});
    engine().Step(0.0f);
    EXPECT_EQ(Physics::RaycastAll(cam->position(), towardCell).size(), 1u);
}

// Walks forward at each physics step unless a ray ahead meets a wall within `reach`.
class Walker final : public Behaviour {
public:
    float reach = 0.6f;
    void FixedUpdate() override {
        if (Physics::Raycast(transform()->position(), transform()->forward(), reach,
                             LayerMask::GetMask({"Wall"})))
            return;
        transform()->Translate({0, 0, 0.05f});
    }
};

TEST_F(QueryTest, AWallRayStopsAWalkerButOtherLayersDoNot) {
    Box("Curtain", {0, 0, 2}, {4, 4, 0.2f})->isTrigger = true;  // Default layer: walked through
    Box("Wall", {0, 0, 5}, {4, 4, 0.2f})->gameObject()->layer = LayerMask::NameToLayer("Wall");
    auto* walker = GameObject::Create("Walker");
    walker->AddComponent<Walker>();
    Step(200);
    float z = walker->transform()->position().z;
    EXPECT_GT(z, 4.3f);
    EXPECT_LT(z, 4.9f);
}

}  // namespace
}  // namespace test
