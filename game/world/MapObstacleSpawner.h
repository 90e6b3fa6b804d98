// MapObstacleSpawner: spawns the stage's map and its obstacles from pools, one pool per model asset.
#pragma once

#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Behaviour.h"
#include "game/data/DataRecords.h"
#include "game/world/MapPool.h"
#include "game/world/ObstaclePool.h"

class MapObstacleSpawner : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> obstaclePoolPrefab;
    engine::Ref<engine::GameObject> mapPoolPrefab;
    std::map<const engine::GameObject*, engine::Ref<ObstaclePool>> obstaclePools;
    std::map<const engine::GameObject*, engine::Ref<MapPool>> mapPools;
    ThemeData themeData;

    void Fields(engine::FieldVisitor& v) override;

    void Init(const ThemeData& theme, const std::vector<ObstacleData>& obstacleDatas);
    void CreateMap(const ThemeData& theme);
    void MapSpawn(engine::GameObject* model, engine::Vector2 position);
    void ShadowOff();
    void CreateObstacle(const std::vector<ObstacleData>& rows);
    void ObstacleSpawn(engine::GameObject* model, engine::Vector2 position, engine::Vector3 pos, engine::Vector3 rotation,
                       const ObstacleData& obstacleData);
};
