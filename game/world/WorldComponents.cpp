// Registration of the play-stage world's components.
#include "game/world/WorldComponents.h"

#include "engine/core/Document.h"
#include "game/world/EnvironmentMat.h"
#include "game/world/MapItem.h"
#include "game/world/MapManager.h"
#include "game/world/MapObstacleSpawner.h"
#include "game/world/ObjectConnecter.h"
#include "game/world/ObstacleController.h"
#include "game/world/ObstacleDebris.h"
#include "game/world/ObstacleDestruction.h"
#include "game/world/ObstacleMat.h"

void RegisterWorldComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<ObstacleController>();
    ComponentRegistry::Register<ObstacleDestruction>();
    ComponentRegistry::Register<ObstacleDebris>();
    ComponentRegistry::Register<EnvironmentMat>();
    ComponentRegistry::Register<ObstacleMat>();
    ComponentRegistry::Register<MapManager>();
    ComponentRegistry::Register<MapObstacleSpawner>();
    ComponentRegistry::Register<ObjectConnecter>();
    ComponentRegistry::Register<MapItem>();
}
