// ObstacleDestruction: cracks, sheds, bursts, burns, extinguishes, cures and germinates.
#include "game/world/ObstacleDestruction.h"

#include "game/world/EnvironmentMat.h"
#include "game/world/ObstacleDebris.h"

void ObstacleDestruction::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, isHaveSubEffect);
    MARVASK_FIELD(v, destructionEffect);
    MARVASK_FIELD(v, effectPos);
    MARVASK_FIELD(v, effectScale);
    MARVASK_FIELD(v, crackSound);
    MARVASK_FIELD(v, explosionSound);
    MARVASK_FIELD(v, navMeshObstacle);
}
void ObstacleDestruction::Awake() {}
void ObstacleDestruction::Init(ObstacleType type, EnvironmentMat* body) {
    obstacleType = type;
    environmentMat = body;
}
void ObstacleDestruction::CheckCount(int, int) {}
void ObstacleDestruction::CheckObstacleType(ObstacleType) {}
void ObstacleDestruction::BurnExplosion(engine::GameObject*) {}
void ObstacleDestruction::PhysicallyExplosion() {}
void ObstacleDestruction::SetDropCounts(int) {}
void ObstacleDestruction::Explosion() {}
void ObstacleDestruction::ExtinguishFire() {}
void ObstacleDestruction::CurePatient() {}
void ObstacleDestruction::GerminatedSeed() {}
engine::Coroutine ObstacleDestruction::IBurnExplosion(engine::Ref<engine::GameObject>) { co_return; }
engine::Coroutine ObstacleDestruction::IPhycallyExplosion() { co_return; }
