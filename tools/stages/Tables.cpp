// Stage tables, catalog and world prefab. Reach and close-up stands come from each model's size:
// the robot stops where its skill reaches the obstacle's body past the carved footprint, and the
// close-up camera stands behind and beside the robot, looking between the robot and the obstacle.
#include "Tables.h"

#include <cmath>

#include "Maps.h"

namespace stages {

namespace {

// Turns stage definitions, built obstacle models and the robots' tables into the rows of four
// stage tables, an asset catalog and a world prefab. MakeTables goes over the stages twice: first
// for the start way points, then for the theme row, the assets and, per placement, one row each in
// the obstacle, way point and camera tables. ObstacleId ties those three rows together. Character
// and Skill supply the robot's side of the data. A failed lookup is added to the errors and its
// rows are left out, so the tables may be incomplete when errors were reported.
constexpr float kAgentRadius = 1.0f;
constexpr float kRobotCentre = 1.6f;  // height of a robot's body centre above its feet
constexpr int kStartWayPoint = 1;
constexpr int kObstacleWayPoint = 2;

// Yaw in degrees, measured from +z toward +x, with height ignored. A target straight along +x
// gives 90; one along -x gives -90 from atan2 and 270 after the wrap.
float Heading(Vector3 from, Vector3 to) {
    float h = glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
    return h < 0 ? h + 360 : h;
}

// Doubling before the ceil makes the steps half units: 1.2 becomes 2.4, then 3, then 1.5.
float RoundUpHalf(float v) { return std::ceil(v * 2.0f) / 2.0f; }

// The placement's spot is a zero-based index into the stage's spots and must be in range. The
// height comes from the model's kind, since a spot gives only x and z here.
Vector3 SpotPosition(const StageDef& s, const Placement& p, const ObstacleModel& m) {
    const Spot& spot = s.spots[static_cast<size_t>(p.spot)];
    return {spot.x, StandingHeight(m.design.kind), spot.z};
}

// For these kinds MakeTables leaves the aim height out of the reach and takes the height of the
// close-up stand from the obstacle instead of the stage.
bool Floats(Kind kind) { return kind == Kind::cloud || kind == Kind::airborne; }

}  // namespace

// The first matching row wins. The pointer leads into the characters array, so it holds only as
// long as that array is not changed.
const Json* RobotTables::Character(int stage, int mode) const {
    for (const Json& row : characters)
        if (row.value("mapId", 0) == stage && row.value("modeNum", 0) == mode) return &row;
    return nullptr;
}

// Skill rows carry the robot's id and not the stage, so the robot is looked up first. A row
// without modeNum reads as -1 and matches neither mode, while a row without actionId counts as
// action 0.
const Json* RobotTables::Skill(int stage, int mode, int actionId) const {
    const Json* robot = Character(stage, mode);
    if (!robot) return nullptr;
    int id = robot->value("id", 0);
    for (const Json& row : skills)
        if (row.value("characterId", 0) == id && row.value("modeNum", -1) == mode && row.value("actionId", 0) == actionId)
            return &row;
    return nullptr;
}

std::string MarkAdUnit(const RobotTables& robots) {
    for (const Json& row : robots.adUnits)
        if (row.value("id", std::string()) == "Reward_Mark") return "Reward_Mark";
    return "Reward_Skill";
}

// The index is zero-based. Ids stay distinct for up to ten placements per mode: on stage 1 the
// tenth of mode 0 gets 110, but an eleventh would get 111, the id of mode 1's first.
int ObstacleId(const StageDef& stage, int mode, size_t index) {
    return stage.id * 100 + mode * 10 + static_cast<int>(index) + 1;
}

StageTables MakeTables(const std::vector<StageDef>& stages, const std::map<std::string, ObstacleModel>& models,
                       const RobotTables& robots, std::vector<std::string>& errors) {
    StageTables t;
    t.theme = Json::array();
    t.obstacle = Json::array();
    t.wayPoint = Json::array();
    t.vcamOffset = Json::array();
    Json assets = Json::array();

    // Start points come first: a start row's id is the robot type, which obstacle rows never use.
    for (const StageDef& s : stages) {
        const Json* robot = robots.Character(s.id, 0);
        if (!robot) {
            // Only the start row is lost here; the second loop still writes this stage's theme row
            // and assets.
            errors.push_back("no robot of Data_Character plays on stage " + std::to_string(s.id));
            continue;
        }
        t.wayPoint.push_back({{"id", robot->value("type", 0)}, {"type", kStartWayPoint}, {"mapId", s.id}, {"obstacleId", 0},
                              {"x", R3(s.start.x)}, {"y", R3(s.start.y)}, {"z", R3(s.start.z)},
                              {"rotationX", 0}, {"rotationY", R3(s.startHeading)}, {"rotationZ", 0}});
    }

    for (const StageDef& s : stages) {
        // cameraX holds the same heading as rotationY in the stage's start row.
        t.theme.push_back({{"id", s.id},
                           {"characterId", s.id},
                           {"prefabName", s.MapKey()},
                           {"selectPrefabName", "Select_" + s.name},
                           {"characterScale", 1},
                           {"obstacleAtlasName", s.AtlasKey()},
                           {"skyboxTransition", R3(s.skyboxTransition)},
                           {"cameraX", R3(s.startHeading)},
                           {"cameraY", 0.55},
                           {"orbitsTopHeight", 9},
                           {"orbitsTopRadius", 6},
                           {"orbitsMiddleHeight", 4},
                           {"orbitsMiddleRadius", 11},
                           {"orbitsBottomHeight", 0.5},
                           {"orbitsBottomRadius", 8}});
        std::string label = s.devName + "_";
        // These file paths repeat the folders and names that stagegen's main writes the maps and
        // obstacles to, so a change in one place needs the same change in the other.
        assets.push_back({{"key", s.MapKey()}, {"type", "prefab"}, {"labels", {label + "Map"}}, {"file", "stages/maps/" + s.MapKey() + ".json"}});
        assets.push_back({{"key", s.AtlasKey()}, {"type", "sprite atlas"}, {"labels", {label + "Obstacle"}},
                          {"file", "stages/sprites/" + s.AtlasKey() + ".json"}});
        for (const ObstacleDesign& m : s.models)
            assets.push_back({{"key", m.key}, {"type", "prefab"}, {"labels", {label + "Obstacle"}}, {"file", "stages/obstacles/" + m.key + ".json"}});

        for (int mode = 0; mode < 2; ++mode) {
            const std::vector<Placement>& list = s.modes[mode];
            for (size_t k = 0; k < list.size(); ++k) {
                const Placement& p = list[k];
                auto found = models.find(p.model);
                const Json* skill = robots.Skill(s.id, mode, p.actionId);
                // Both id and number come from k, so a skipped placement leaves a gap and the
                // later ones keep their numbers: without the second, the third is still number 3.
                if (found == models.end() || !skill) {
                    errors.push_back(s.name + " mode " + std::to_string(mode) + ": obstacle " + std::to_string(k + 1) + " (" + p.model +
                                     ") has " + (found == models.end() ? "no model" : "no skill of action " + std::to_string(p.actionId)));
                    continue;
                }
                // There is no continue after this error, so the rows of such a placement are still
                // written.
                if (skill->value("skillEffect", std::string()) == "NULL")
                    errors.push_back(s.name + " mode " + std::to_string(mode) + ": the skill of action " + std::to_string(p.actionId) +
                                     " for " + p.model + " shows no effect, so it could never reach the obstacle");
                const ObstacleModel& m = found->second;
                int id = ObstacleId(s, mode, k);
                Vector3 at = SpotPosition(s, p, m);
                // The obstacle is turned to face the stage's start point.
                float heading = Heading(at, s.start);
                float distance = skill->value("distance", 0.0f);
                // The robot's feet stop where it is still outside the carved footprint; the skill must reach the body from there.
                float need = Floats(m.design.kind) ? m.radius + 2.5f
                                                 : std::hypot(m.radius + kAgentRadius + 0.6f, m.aimHeight);
                // For a standing obstacle the need is the slanted line from the robot's feet to
                // the aim height. With radius 2.4 and aim height 3 it is hypot(4, 3) = 5; a skill
                // distance of 3.2 leaves 1.8, the slack makes it 2.3, and rounding gives 2.5. A
                // skill that already reaches far enough still gets 0.5.
                float addDistance = RoundUpHalf(std::max(0.0f, need - distance) + 0.5f);
                t.obstacle.push_back({{"id", id},
                                      {"modeId", mode},
                                      {"mapId", s.id},
                                      {"prefabName", p.model},
                                      {"number", static_cast<int>(k) + 1},
                                      {"markSpriteN", skill->value("skillSpriteN", std::string())},
                                      {"markSpriteP", skill->value("skillSpriteP", std::string())},
                                      {"addDistance", addDistance},
                                      {"hasOpen", p.hasOpen},
                                      {"adUnitId", p.hasOpen ? MarkAdUnit(robots) : ""},
                                      {"actionId", p.actionId}});
                // Start rows in the same table use the robot type as id, so the offset of 1000
                // moves obstacle rows away from small type numbers: obstacle 103 becomes way point
                // 1103.
                t.wayPoint.push_back({{"id", 1000 + id}, {"type", kObstacleWayPoint}, {"mapId", s.id}, {"obstacleId", id},
                                      {"x", R3(at.x)}, {"y", R3(at.y)}, {"z", R3(at.z)},
                                      {"rotationX", 0}, {"rotationY", R3(heading)}, {"rotationZ", 0}});

                // The close-up stand: the robot faces the body from the start's side, the camera looks on from
                // behind its shoulder.
                Vector3 body = at + Vector3(0, m.aimHeight, 0);
                // Dropping y before normalizing makes d a level unit vector, so the distances
                // along it are true ground distances. The start must not lie directly above or
                // below the obstacle, as a zero vector has no direction.
                Vector3 toStart = s.start - at;
                toStart.y = 0;
                Vector3 d = glm::normalize(toStart);
                // The camera's side: toward the middle of the stage, away from the fence and the trees.
                Vector3 right(d.z, 0, -d.x);
                // The middle is taken as x = 0. If right.x has the same sign as at.x, that side
                // leads outward and is flipped; an obstacle at x = 0 keeps the first choice.
                if (right.x * at.x > 0) right = -right;
                Vector3 stand = at + d * (m.radius + 2.4f);
                // For a floating obstacle the feet are placed so that the robot's centre is level
                // with the body: at height 5 with aim height 1 the feet are at 4.4 and the centre
                // at 6.
                stand.y = Floats(m.design.kind) ? at.y - kRobotCentre + m.aimHeight : s.standHeight[mode];
                Vector3 robotCentre = stand + Vector3(0, kRobotCentre, 0);
                // Looking past the robot's shoulder, nearer the obstacle than the robot: what reacts fills
                // the middle of the picture.
                Vector3 look = robotCentre * 0.35f + body * 0.65f;
                // From the robot's feet the camera goes 4 back, away from the obstacle, 4.5 to the
                // chosen side and 4.2 up.
                Vector3 camera = stand + d * 4.0f + right * 4.5f + Vector3(0, kRobotCentre + 2.6f, 0);
                Vector3 view = look - camera;
                // The sign of y is turned so that looking down gives a positive pitch: 4 down over
                // 4 of ground distance is 45 degrees.
                float pitch = glm::degrees(std::atan2(-view.y, std::hypot(view.x, view.z)));
                t.vcamOffset.push_back({{"obstacleId", id},
                                        {"mapId", s.id},
                                        {"camPosX", R3(camera.x)}, {"camPosY", R3(camera.y)}, {"camPosZ", R3(camera.z)},
                                        {"camRotationX", R3(pitch)}, {"camRotationY", R3(Heading(camera, look))},
                                        {"characterPosX", R3(stand.x)}, {"characterPosY", R3(stand.y)}, {"characterPosZ", R3(stand.z)},
                                        {"characterRotationY", R3(Heading(stand, at))}});
            }
        }
    }
    // One world prefab serves all the stages, so it is added once after the loop and carries no
    // stage label.
    assets.push_back({{"key", "P_StageWorld"}, {"type", "prefab"}, {"labels", Json::array()}, {"file", "stages/P_StageWorld.json"}});
    t.catalog = {{"assets", assets}};

    // The stage world of the play scene, named as the scene names it ("Map"), so that its
    // references hold when the scene places it with {"name": "Map", "prefab": "P_StageWorld"}.
    t.stageWorld = {{"name", "Map"},
                    {"components",
                     {{{"type", "MapManager"},
                       {"objectConnecter", ComponentRef("Map", "ObjectConnecter")},
                       {"mapObstacleSpawner", ComponentRef("Map", "MapObstacleSpawner")},
                       {"spawnTime", 3}},
                      {{"type", "MapObstacleSpawner"},
                       {"obstaclePoolPrefab", Ref("Map/ObstaclePoolTemplate")},
                       {"mapPoolPrefab", Ref("Map/MapPoolTemplate")}},
                      {{"type", "ObjectConnecter"}}}},
                    {"children",
                     {{{"name", "ObstaclePoolTemplate"}, {"active", false}, {"components", {{{"type", "ObstaclePool"}, {"initialPoolCount", 0}}}}},
                      {{"name", "MapPoolTemplate"}, {"active", false}, {"components", {{{"type", "MapPool"}, {"initialPoolCount", 0}}}}}}}};
    return t;
}

}  // namespace stages
