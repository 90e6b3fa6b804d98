// ObstacleController: placement, reactions by kind, building hits, ignition and the mark answers.
#include "game/world/ObstacleController.h"

#include "game/rewards/ItemController.h"
#include "game/rewards/Mark.h"
#include "game/world/EnvironmentMat.h"
#include "game/world/ObstacleDestruction.h"

void ObstacleController::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, obstacleType);
    MARVASK_FIELD(v, markDrawPoint);
    MARVASK_FIELD(v, audioSource);
    MARVASK_FIELD(v, obstacleItem);
    MARVASK_FIELD(v, environmentMat);
    MARVASK_FIELD(v, obstacleDestruction);
    MARVASK_FIELD(v, characterSkillData);
    MARVASK_FIELD(v, originPos);
    MARVASK_FIELD(v, isTargetedPositionChange);
    MARVASK_FIELD(v, changeTargetedObject);
    MARVASK_FIELD(v, burnEffect);
    MARVASK_FIELD(v, burnPos);
    MARVASK_FIELD(v, burnScale);
    MARVASK_FIELD(v, breakCount);
    MARVASK_FIELD(v, maxDropPiece);
    MARVASK_FIELD(v, currentCount);
    MARVASK_FIELD(v, obstacleData);
    MARVASK_FIELD(v, coinItemController);
    MARVASK_FIELD(v, partsItemController);
    MARVASK_FIELD(v, isArrived);
}
void ObstacleController::Awake() {}
void ObstacleController::Init(engine::Vector3, engine::Vector3, const ObstacleData&) {}
void ObstacleController::CheckEffectType(EffectType) {}
void ObstacleController::CheckCount() {}
engine::Coroutine ObstacleController::IFire() { co_return; }
engine::Coroutine ObstacleController::Shake() { co_return; }
void ObstacleController::Hide() {}
void ObstacleController::Show() {}
void ObstacleController::RegisterMovable() {}
void ObstacleController::UnregisterMovable() {}
void ObstacleController::SetPartsItemController(ItemController* item) { partsItemController = item; }
void ObstacleController::SetCoinItemController(ItemController* item) { coinItemController = item; }
engine::Transform* ObstacleController::Transform() { return transform(); }
engine::Transform* ObstacleController::SetTarget() { return transform(); }
std::shared_ptr<engine::Sprite> ObstacleController::NormalIcon() { return nullptr; }
std::shared_ptr<engine::Sprite> ObstacleController::PressedIcon() { return nullptr; }
bool ObstacleController::IsShow() { return false; }
bool ObstacleController::IsLock() { return false; }
void ObstacleController::ClickMark() {}
void ObstacleController::UnlockMark(Mark*) {}
