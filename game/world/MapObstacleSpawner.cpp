// MapObstacleSpawner: the map and obstacles of a stage from their pools.
#include "game/world/MapObstacleSpawner.h"

void MapObstacleSpawner::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, obstaclePoolPrefab);
    MARVASK_FIELD(v, mapPoolPrefab);
}
void MapObstacleSpawner::Init(const ThemeData&, const std::vector<ObstacleData>&) {}
void MapObstacleSpawner::CreateMap(const ThemeData&) {}
void MapObstacleSpawner::MapSpawn(engine::GameObject*, engine::Vector2) {}
void MapObstacleSpawner::ShadowOff() {}
void MapObstacleSpawner::CreateObstacle(const std::vector<ObstacleData>&) {}
void MapObstacleSpawner::ObstacleSpawn(engine::GameObject*, engine::Vector2, engine::Vector3, engine::Vector3,
                                       const ObstacleData&) {}
