// MapManager: the stage's lists (a scene singleton): its theme, its obstacle rows, the spawned
// obstacles with their pools (for a later respawn), the map object, and every object carrying a
// mark (the markables the marks walk).
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/data/DataRecords.h"
#include "game/foundation/Singleton.h"
#include "game/rewards/IMarkable.h"
#include "game/world/ObstaclePool.h"

class MapObstacleSpawner;
class ObjectConnecter;
class ObstacleController;

class MapManager : public Pellix::Util::Singleton<MapManager> {
public:
    engine::Ref<ObjectConnecter> objectConnecter;
    engine::Ref<MapObstacleSpawner> mapObstacleSpawner;
    ThemeData themeData;
    std::vector<ObstacleData> obstacleDatas;
    std::vector<engine::Ref<ObstaclePool>> obstaclePools;
    std::vector<engine::Ref<ObstacleController>> obstacleControllers;
    engine::Ref<engine::GameObject> map;
    float spawnTime = 3.0f;
    std::vector<MarkableRef> markables;

    void Fields(engine::FieldVisitor& v) override;

    // Lays out the stage: theme, map and obstacles for the current robot and mode.
    void Init();
    void RegisterMovable(MarkableRef markable);
    void UnregisterMovable(MarkableRef markable);
    void Show(const ObstacleData& obstacleData);
    engine::Coroutine IShow(ObstacleData obstacleData);

};
