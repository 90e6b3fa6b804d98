// Carving obstacles on the tiled meshes: a doorway closed and opened by obstacles turned, moved and
// switched off; only the tiles under an obstacle are rebuilt; agents walk on across tile updates;
// and a play stage laid out from objects (floor on "Stage", walls on "Wall", a building that bursts).
#include <cmath>

#include "NavMeshFixture.h"
#include "engine/nav/internal/NavMeshState.h"

namespace test {
namespace {

class NavMeshObstacleTest : public NavMeshTest {
protected:
    // A surface over the colliders below a new root object on the given layers.
    NavMeshSurface* Surface(const char* key, uint32_t layerMask = LayerMask::Everything) {
        auto* root = GameObject::Create(key);
        root->SetActive(false);
        auto* surface = root->AddComponent<NavMeshSurface>();
        surface->cacheKey = key;
        surface->layerMask = layerMask;
        return surface;
    }
    static BoxCollider* OnLayer(BoxCollider* box, const char* layer) {
        box->gameObject()->layer = LayerMask::NameToLayer(layer);
        return box;
    }
    // A 40 x 40 m floor (top at y = 0, tiles of 9.6 m from its corner at -20) crossed along x at
    // z = 0 by a 0.5 m wall with a 4 m doorway at -2 < x < 2.
    NavMeshSurface* DoorwayMap() {
        NavMeshSurface* surface = Surface("Doorway");
        Transform* root = surface->transform();
        Box("Floor", root, {0, -0.5f, 0}, {40, 1, 40});
        Box("WallWest", root, {-11, 1, 0}, {18, 2, 0.5f});
        Box("WallEast", root, {11, 1, 0}, {18, 2, 0.5f});
        surface->gameObject()->SetActive(true);
        return surface;
    }
    NavMeshSurface* OpenMap() {
        NavMeshSurface* surface = Surface("Open");
        Box("Floor", surface->transform(), {0, -0.5f, 0}, {40, 1, 40});
        surface->gameObject()->SetActive(true);
        return surface;
    }
    NavMeshObstacle* Obstacle(const char* name, Vector3 position, Vector3 size, float heading = 0,
                              Transform* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(Quat::Euler(0, heading, 0));
        auto* obstacle = go->AddComponent<NavMeshObstacle>();
        obstacle->size = size;
        return obstacle;
    }
    static float Length(const NavMeshPath& path) {
        float length = 0;
        for (size_t i = 1; i < path.corners.size(); ++i)
            length += glm::length(path.corners[i] - path.corners[i - 1]);
        return length;
    }
};

TEST_F(NavMeshObstacleTest, ObstaclesInADoorwayCloseAndOpenThePathAsTheyAreTurnedMovedAndSwitched) {
    NavMeshDataPtr data = DoorwayMap()->navMeshData;
    ASSERT_TRUE(data->built());
    // A thin board, 8 m long along its own z.
    NavMeshObstacle* board = Obstacle("Board", {0, 1, 0}, {0.2f, 2, 8});
    struct Case {
        const char* what;
        Vector3 position;
        float heading;
        bool enabled, carving;
        bool complete;  // the path through the doorway reaches the far side
        bool straight;  // and is a straight line
    };
    const Case cases[] = {
        {"lengthwise in the doorway: room on both sides", {0, 1, 0}, 0, true, true, true, false},
        {"turned across the doorway (a quarter turn)", {0, 1, 0}, 90, true, true, false, false},
        {"switched off", {0, 1, 0}, 90, false, true, true, true},
        {"switched on again", {0, 1, 0}, 90, true, true, false, false},
        {"turned 60 degrees: an oriented box still closes it", {0, 1, 0}, 60, true, true, false, false},
        {"moved along the wall, away from the doorway", {10, 1, 0}, 60, true, true, true, true},
        {"moved back", {0, 1, 0}, 60, true, true, false, false},
        {"not carving", {0, 1, 0}, 60, true, false, true, true},
    };
    uint64_t version = data->version();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board->transform()->SetPosition(c.position);
        board->transform()->SetRotation(Quat::Euler(0, c.heading, 0));
        board->carving = c.carving;
        board->SetEnabled(c.enabled);
        Step();
        EXPECT_GT(data->version(), version) << "every change is a new version";
        version = data->version();
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -6}, {0, 0, 6}, path));
        EXPECT_EQ(path.complete, c.complete);
        if (c.complete) {
            EXPECT_NEAR(path.corners.back().z, 6.0f, 0.1f);
            EXPECT_EQ(path.corners.size() == 2, c.straight) << path.corners.size() << " corners";
        } else {
            EXPECT_LT(path.corners.back().z, 0.0f) << "ends on the near side";
        }
    }
    Step();
    EXPECT_EQ(data->version(), version) << "nothing changed, nothing rebuilt";
}

TEST_F(NavMeshObstacleTest, AnObstacleRebuildsOnlyTheTilesUnderIt) {
    NavMeshDataPtr data = OpenMap()->navMeshData;
    const dtNavMesh& mesh = *data->state().mesh;
    // Tile squares are 9.6 m from -20: x = z = -0.8 is a corner where four meet; 4 is a tile's middle.
    auto tileRefs = [&] {
        std::vector<dtTileRef> refs;
        for (int z = 0; z < 5; ++z)
            for (int x = 0; x < 5; ++x) refs.push_back(mesh.getTileRefAt(x, z, 0));
        return refs;
    };
    auto changed = [](const std::vector<dtTileRef>& a, const std::vector<dtTileRef>& b) {
        std::vector<int> tiles;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) tiles.push_back(static_cast<int>(i));
        return tiles;
    };
    ASSERT_EQ(data->tileCount(), 25);
    std::vector<dtTileRef> before = tileRefs();
    uint64_t rebuilt = data->rebuiltTileCount();

    NavMeshObstacle* rock = Obstacle("Rock", {4, 1, 4}, {1, 2, 1});
    Step();
    std::vector<dtTileRef> after = tileRefs();
    EXPECT_EQ(changed(before, after), std::vector<int>{2 * 5 + 2}) << "the middle tile alone";
    EXPECT_EQ(data->rebuiltTileCount() - rebuilt, 1u);
    Vector3 hit;
    EXPECT_TRUE(NavMesh::SamplePosition({4, 0, 4}, hit, 3));
    EXPECT_GT(glm::length(hit - Vector3(4, 0, 4)), 0.9f) << "the carved square has no mesh";

    // Moved onto the corner: the old tile and the four around the corner.
    rebuilt = data->rebuiltTileCount();
    rock->transform()->SetPosition({-0.8f, 1, -0.8f});
    Step();
    std::vector<dtTileRef> moved = tileRefs();
    EXPECT_EQ(changed(after, moved), (std::vector<int>{1 * 5 + 1, 1 * 5 + 2, 2 * 5 + 1, 2 * 5 + 2}));
    EXPECT_EQ(data->rebuiltTileCount() - rebuilt, 4u) << "the middle tile is among the four";

    // Switched off: the same four, and every far tile is still the one first built.
    rock->SetEnabled(false);
    Step();
    std::vector<dtTileRef> open = tileRefs();
    EXPECT_EQ(changed(moved, open).size(), 4u);
    EXPECT_EQ(open[0], before[0]);
    EXPECT_EQ(open[24], before[24]);
    EXPECT_TRUE(NavMesh::SamplePosition({-0.8f, 0, -0.8f}, hit, 0.2f));
}

TEST_F(NavMeshObstacleTest, ALongObstacleAcrossManyTilesIsCarvedAlongItsWholeLength) {
    NavMeshDataPtr data = OpenMap()->navMeshData;
    // 36 m long: far more tiles than one tile-cache obstacle may touch.
    Obstacle("Fence", {0, 1, 0}, {0.5f, 2, 36}, 30);
    Step();
    Vector3 hit;
    for (float t = -17; t <= 17; t += 1.0f) {
        Vector3 along = Vector3(std::sin(30 * Mathf::Deg2Rad), 0, std::cos(30 * Mathf::Deg2Rad)) * t;
        if (std::fabs(along.x) > 19 || std::fabs(along.z) > 19) continue;
        EXPECT_FALSE(NavMesh::SamplePosition(along, hit, 0.3f)) << "open at " << t << " m along the fence";
    }
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 2}, {5, 0, -2}, path));
    EXPECT_GT(Length(path), 14.0f) << "goes round an end of the fence";
}

TEST_F(NavMeshObstacleTest, AgentsWalkOnWithoutAPauseWhileObstaclesRebuildTiles) {
    NavMeshDataPtr data = OpenMap()->navMeshData;
    NavMeshAgent* agent = Agent({-8, 0, 0});
    Step();
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    // Far away, then right ahead of the agent.
    NavMeshObstacle* far = Obstacle("Far", {14, 1, -14}, {2, 2, 2});
    far->SetEnabled(false);
    NavMeshObstacle* ahead = Obstacle("Ahead", {2, 1, 0}, {1, 2, 4});
    ahead->SetEnabled(false);

    bool detoured = false;
    int frames = 0;
    for (; frames < 200; ++frames) {
        if (frames % 10 == 5) far->SetEnabled(!far->enabled());
        if (frames == 20) ahead->SetEnabled(true);
        uint64_t version = data->version();
        Step();
        Vector3 p = agent->transform()->position();
        if (data->version() != version) {
            ASSERT_FALSE(agent->isPathStale()) << "frame " << frames;
            ASSERT_TRUE(agent->hasPath()) << "frame " << frames;
        }
        if (agent->remainingDistance() < 0.05f) break;
        ASSERT_GT(glm::length(agent->desiredVelocity()), 0.0f) << "paused at frame " << frames;
        ASSERT_FALSE(std::fabs(p.x - 2) < 0.5f && std::fabs(p.z) < 2.0f) << "walked into the obstacle";
        detoured = detoured || std::fabs(p.z) > 2.0f;
    }
    EXPECT_LT(frames, 200);
    EXPECT_TRUE(detoured) << "went round the obstacle that appeared ahead";
    Vector3 end = agent->transform()->position();
    EXPECT_LT(glm::length(Vector3(end.x - 8, 0, end.z)), 0.05f);
}

// The play scene's stage: a map object whose surface takes the "Stage" floor and "Wall" walls;
// buildings stand on "EnvironmentObstacle" with a carving obstacle that is switched off when they burst.
TEST_F(NavMeshObstacleTest, APlayStageOfObjectsGuidesTheRobotRoundABuildingUntilItBursts) {
    NavMeshSurface* surface = Surface("PlayStage", LayerMask::GetMask({"Stage", "Wall"}));
    Transform* map = surface->transform();
    OnLayer(Box("Ground", map, {0, -0.5f, 0}, {30, 1, 30}), "Stage");
    OnLayer(Box("WallNorth", map, {0, 1, 15}, {30, 2, 0.5f}), "Wall");
    OnLayer(Box("WallSouth", map, {0, 1, -15}, {30, 2, 0.5f}), "Wall");
    OnLayer(Box("WallEast", map, {15, 1, 0}, {0.5f, 2, 30}), "Wall");
    OnLayer(Box("WallWest", map, {-15, 1, 0}, {0.5f, 2, 30}), "Wall");
    auto* building = GameObject::Create("Building", map);
    building->transform()->SetPosition({0, 1.5f, 0});
    OnLayer(Box("Body", building->transform(), {0, 1.5f, 0}, {2, 3, 12}), "EnvironmentObstacle");
    auto* obstacle = building->AddComponent<NavMeshObstacle>();
    obstacle->size = {2, 3, 12};
    surface->gameObject()->SetActive(true);
    NavMeshDataPtr data = surface->navMeshData;
    ASSERT_TRUE(data && data->built());

    Vector3 hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 3, 0}, hit, 1)) << "the building's top is not part of the stage";
    EXPECT_FALSE(NavMesh::SamplePosition({20, 0, 0}, hit, 2)) << "nothing beyond the walls";
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {14.9f, 0, 0}, path));
    EXPECT_LT(path.corners.back().x, 14.5f) << "the walls keep the robot in";

    NavMeshAgent* robot = Agent({-8, 0, 0});
    Step();
    ASSERT_TRUE(robot->SetDestination({8, 0, 0}));
    EXPECT_GT(robot->remainingDistance(), 19.0f) << "round an end of the building";
    Step(10);
    float before = robot->remainingDistance();

    // The building bursts: its obstacle is switched off and its body goes away.
    obstacle->SetEnabled(false);
    building->transform()->Find("Body")->gameObject()->SetActive(false);
    Step();
    EXPECT_FALSE(robot->isPathStale());
    EXPECT_LT(robot->remainingDistance(), before - 3.0f) << "re-planned through where the building stood";
    Step(150);
    Vector3 end = robot->transform()->position();
    EXPECT_LT(glm::length(Vector3(end.x - 8, 0, end.z)), 0.05f);
}

}  // namespace
}  // namespace test
