// Navigation: meshes built from a map's colliders, agents walking around walls to their destination,
// stale paths after the scene's data is swapped, carving obstacles and the per-map cache.
#include "NavMeshFixture.h"
#include "engine/core/Json.h"
#include "engine/physics/Physics.h"

namespace test {
namespace {

// The wall covers z from -5 to 5 between start and goal, so the agent has to round one of its
// ends. The straight way is 10 m; by way of (0, 5) it is about 7.07 + 7.07 = 14.1 m.
TEST_F(NavMeshTest, AgentWalksAroundAWallAndStopsWithinItsStoppingDistance) {
    NavMeshSurface* map = Map("Stage1", true);
    ASSERT_TRUE(map->navMeshData->built());
    NavMeshAgent* agent = Agent({-5, 0, 0});
    agent->stoppingDistance = 0.5f;
    Vector3 goal{5, 0, 0};
    Step();
    // The ray runs 0.5 m above the floor, through a wall that reaches from 0 to 2 m, and looks at
    // the "Wall" layer only.
    EXPECT_TRUE(Physics::Raycast({-5, 0.5f, 0}, goal - Vector3(-5, 0, 0), 10, LayerMask::GetMask({"Wall"})))
        << "the straight line is blocked";
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_GT(agent->remainingDistance(), 10.5f) << "the path bends around the wall's end";

    // The largest distance from the line z = 0; it must pass 5, where the wall ends, to prove the
    // detour.
    float widest = 0;
    int frames = 0;
    // Being near is not enough to stop: the agent must also have a path and have come to rest. 400
    // frames of 0.05 s are 20 s, far more than 14 m at 3 m/s needs, so reaching the cap means it
    // got stuck.
    while (frames < 400 && !(agent->hasPath() && agent->remainingDistance() <= 0.5f && glm::length(agent->velocity()) < 0.01f)) {
        Step();
        ++frames;
        Vector3 p = agent->transform()->position();
        widest = std::max(widest, std::fabs(p.z));
        // 0.25 is half the wall's thickness and 0.3 the clearance kept from its face, so the
        // agent's centre may not come within 0.55 m of x = 0 alongside the wall.
        ASSERT_FALSE(std::fabs(p.x) < 0.25f + 0.3f && std::fabs(p.z) < 5.0f) << "walked through the wall at frame " << frames;
    }
    Vector3 end = agent->transform()->position();
    // Measured on the ground plane, as the height on the mesh may differ a little from the floor's
    // and is checked separately.
    float left = glm::length(Vector3(end.x - goal.x, 0, end.z - goal.z));
    EXPECT_LT(left, 0.5f + 0.05f);
    EXPECT_GT(left, 0.3f) << "stops at the stopping distance, not on the goal";
    EXPECT_GT(widest, 5.0f);
    EXPECT_NEAR(end.y, 0.0f, 0.15f);
    EXPECT_LT(frames, 400);
    EXPECT_EQ(agent->desiredVelocity(), Vector3(0));
}

// Steps toward the destination like the robot's approach: skipped while the path is stale.
class Approach final : public Behaviour {
public:
    // The skipped count tells the test for how many frames the game saw a stale path.
    int skipped = 0, moved = 0;
    void Update() override {
        auto* agent = GetComponent<NavMeshAgent>();
        if (agent->isPathStale()) {
            ++skipped;
            return;
        }
        if (glm::length(agent->desiredVelocity()) > 0) ++moved;
    }
};

TEST_F(NavMeshTest, SwappingTheSceneDataMakesThePathStaleForAFrameThenReplans) {
    // Neither map builds on enable, so the test alone decides which data is in use. Both floors
    // cover the same area, which keeps the agent's position valid on either mesh.
    NavMeshSurface* walled = Map("Walled", true, false);
    NavMeshSurface* open = Map("Open", false, false);
    walled->BuildNavMesh();
    open->BuildNavMesh();
    NavMesh::AddNavMeshData(walled->navMeshData);
    NavMeshAgent* agent = Agent({-5, 0, 0});
    auto* approach = agent->gameObject()->AddComponent<Approach>();
    Step();
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    float around = agent->remainingDistance();
    Step(5);
    EXPECT_EQ(approach->skipped, 0);

    NavMesh::RemoveAllNavMeshData();
    NavMesh::AddNavMeshData(open->navMeshData);
    // The first frame after the swap only marks the path stale and holds the agent still; the
    // second plans anew. Approach must therefore count exactly one skipped frame.
    Step();
    EXPECT_TRUE(agent->isPathStale());
    EXPECT_EQ(agent->desiredVelocity(), Vector3(0));
    Step();
    EXPECT_FALSE(agent->isPathStale());
    EXPECT_EQ(approach->skipped, 1);
    // The five frames walked before the swap cover at most 5 x 0.05 s x 3 m/s = 0.75 m, so a drop
    // of more than 1 m can't come from walking alone.
    EXPECT_LT(agent->remainingDistance(), around - 1.0f) << "re-planned straight across the open map";
    // 100 frames are 5 s, enough for 15 m at 3 m/s, while the straight way is at most 10 m.
    Step(100);
    Vector3 end = agent->transform()->position();
    EXPECT_LT(glm::length(Vector3(end.x - 5, 0, end.z)), 0.05f);
}

TEST_F(NavMeshTest, CarvingObstacleBlocksUntilDisabled) {
    Map("Stage2", false);
    auto* rock = GameObject::Create("Rock");
    rock->transform()->SetPosition({0, 1, 0});
    auto* obstacle = rock->AddComponent<NavMeshObstacle>();
    // 12 m long on a 20 m floor, the obstacle covers z from -6 to 6 and leaves 4 m free at each
    // end, so the path bends but still arrives.
    obstacle->size = {2, 2, 12};
    Step();

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
    EXPECT_TRUE(path.complete);
    EXPECT_GT(path.corners.size(), 2u) << "bends around the obstacle";

    obstacle->SetEnabled(false);  // the obstacle bursts
    // Obstacle changes reach the mesh during a frame, so a Step has to come between the switch and
    // the next path query.
    Step();
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
    // Two corners are just the start and the end, which makes the path a straight line.
    EXPECT_EQ(path.corners.size(), 2u) << "straight through where it stood";

    Vector3 onMesh;
    // The point is 3 m above the floor and the search reaches 4 m, so it finds the floor at y = 0.
    // The one below lies 30 m past the floor's edge at x = 10, far out of its 2 m reach.
    EXPECT_TRUE(NavMesh::SamplePosition({0, 3, 0}, onMesh, 4));
    EXPECT_NEAR(onMesh.y, 0.0f, 0.15f);
    EXPECT_FALSE(NavMesh::SamplePosition({40, 0, 0}, onMesh, 2)) << "off the map";
}

TEST_F(NavMeshTest, BuiltDataIsCachedPerMapAndNamedInDocuments) {
    NavMeshSurface* first = Map("Stage3", true);
    NavMeshDataPtr data = first->navMeshData;
    // The version tells reuse from rebuilding: the pointer stays the same in both cases, and only
    // a rebuild raises the number.
    uint64_t version = data->version();
    Object::Destroy(first->gameObject());
    Step();

    // A scene start with the same map reuses the built data as it is.
    NavMeshSurface* again = Map("Stage3", true);
    EXPECT_EQ(again->navMeshData, data);
    EXPECT_EQ(data->version(), version);

    // A document naming the key gets that very object.
    NavMeshDataPtr named;
    // Both reads share this context, so its errors must be checked as empty after the good name
    // and before the number 3, which is no key and has to add one.
    ReadContext context;
    FieldTraits<NavMeshDataPtr>::Read(named, Json("Stage3"), context);
    EXPECT_EQ(named, data);
    EXPECT_TRUE(context.errors.empty());
    FieldTraits<NavMeshDataPtr>::Read(named, Json(3), context);
    EXPECT_FALSE(context.errors.empty());

    // Other geometry under the same key rebuilds into the same object (holders see the new mesh).
    Object::Destroy(again->gameObject());
    // Lets the old map go before the next one is made under the same key.
    Step();
    // Leaving out the wall is the only difference from the map before, and it is enough to make
    // the cached data out of date.
    NavMeshSurface* changed = Map("Stage3", false);
    EXPECT_EQ(changed->navMeshData, data);
    EXPECT_GT(data->version(), version);
}

}  // namespace
}  // namespace test
