// MapManager: stage set-up, the markables list and the obstacle respawn.
#include "game/world/MapManager.h"

#include "game/world/MapObstacleSpawner.h"
#include "game/world/ObjectConnecter.h"
#include "game/world/ObstacleController.h"

void MapManager::Fields(engine::FieldVisitor& v) {
    Singleton::Fields(v);
    MARVASK_FIELD(v, objectConnecter);
    MARVASK_FIELD(v, mapObstacleSpawner);
    MARVASK_FIELD(v, spawnTime);
}
void MapManager::Init() {}
void MapManager::RegisterMovable(MarkableRef markable) { markables.push_back(markable); }
void MapManager::UnregisterMovable(MarkableRef markable) {
    for (auto it = markables.begin(); it != markables.end(); ++it) {
        if (*it == markable) {
            markables.erase(it);
            return;
        }
    }
}
void MapManager::Show(const ObstacleData&) {}
engine::Coroutine MapManager::IShow(ObstacleData) { co_return; }
