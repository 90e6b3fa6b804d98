// MapObstacleSpawner: spawns the stage's map and its obstacles from pools, one pool per model asset.
// Model assets are the prefab documents of the robot's asset group, named by the tables.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/data/DataRecords.h"
#include "game/world/MapPool.h"
#include "game/world/ObstaclePool.h"

class ObstacleController;

class MapObstacleSpawner : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> obstaclePoolPrefab;
    engine::Ref<engine::GameObject> mapPoolPrefab;
    // Pools by model asset key.
    std::map<std::string, engine::Ref<ObstaclePool>> obstaclePools;
    std::map<std::string, engine::Ref<MapPool>> mapPools;
    ThemeData themeData;

    void Fields(engine::FieldVisitor& v) override;

    void Init(const ThemeData& theme, const std::vector<ObstacleData>& obstacleDatas);
    void CreateMap(const ThemeData& theme);
    // `model` is the map's prefab document, `key` its asset key.
    void MapSpawn(const std::string& key, const engine::Json* model, engine::Vector2 position);
    void ShadowOff();
    void CreateObstacle(const std::vector<ObstacleData>& rows);
    ObstacleController* ObstacleSpawn(const std::string& key, const engine::Json* model, engine::Vector2 position,
                                      engine::Vector3 pos, engine::Vector3 rotation, const ObstacleData& obstacleData);

    // The stage's obstacle way points: every row of `type` 2 on the map, in table order.
    static std::vector<MapWayPointData> ObstacleWayPoints(int mapId);
    // The world point under the pointer, which every pool pop of the stage is handed.
    static engine::Vector2 PointerWorldPoint();
    // A prefab document of the loaded assets (the robot's group first, then the common group).
    static std::shared_ptr<engine::Json> FindModel(const std::string& key);

private:
    template <class TPool>
    TPool* MakePool(engine::GameObject* poolPrefab, const std::string& key, const engine::Json& model);
    // Rebuilds the navigation of the map where it now stands (its surfaces build when enabled).
    static void RebuildNavigation(engine::GameObject* map);
    // The first problem of the stage's obstacle rows and way points, naming the table and row;
    // empty when every obstacle has exactly one way point and every way point names an obstacle.
    std::string CheckWayPoints(const std::vector<ObstacleData>& rows) const;
    bool mapMissing_ = false;
};
