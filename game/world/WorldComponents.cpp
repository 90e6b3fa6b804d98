// Registration of the play-stage world's components.
#include "game/world/WorldComponents.h"

#include "engine/core/Document.h"
#include "game/world/BreakableObject.h"
#include "game/world/EffectTriggerEnter.h"
#include "game/world/GrapplingRope.h"
#include "game/world/EnvironmentMat.h"
#include "game/world/MapItem.h"
#include "game/world/MapManager.h"
#include "game/world/MapObstacleSpawner.h"
#include "game/world/ObjectConnecter.h"
#include "game/world/ObstacleController.h"
#include "game/world/ObstacleDebris.h"
#include "game/world/ObstacleDestruction.h"
#include "game/world/ObstacleMat.h"
#include "game/world/ObstaclePool.h"
#include "game/world/PatientHealBehaviour.h"
#include "game/world/PlantGrowUpBehaviour.h"
#include "game/world/ShotRopeBehaviour.h"
#include "game/world/Tree.h"
#include "game/world/TriggerEnter.h"

// Enters the component types of the headers above in the engine's ComponentRegistry, one explicit
// template call per type. The list is kept by hand, so a new world component needs both its
// include and a line here. The function holds no state and passes no arguments; the type alone
// tells the registry what it gets.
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
    ComponentRegistry::Register<ObstaclePool>();
    // No header above bears this type's name. Its declaration arrives through one of the others,
    // so dropping an include that looks unrelated can break this line.
    ComponentRegistry::Register<ObstacleItem>();
    ComponentRegistry::Register<PatientHealBehaviour>();
    ComponentRegistry::Register<PlantGrowUpBehaviour>();
    ComponentRegistry::Register<ShotRopeBehaviour>();
    ComponentRegistry::Register<GrapplingRope>();
    ComponentRegistry::Register<BreakableObject>();
    ComponentRegistry::Register<Tree>();
    ComponentRegistry::Register<EffectTriggerEnter>();
    // Unlike Tree, this type overrides no Fields: its two members are set by contact and cleared
    // on disable.
    ComponentRegistry::Register<TriggerEnter>();
}
