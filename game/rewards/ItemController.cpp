// ItemController: reward set-up, showing, pick-up and credit.
#include "game/rewards/ItemController.h"

void ItemController::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, itemEffectPool);
    MARVASK_FIELD(v, coinItem);
    MARVASK_FIELD(v, pos);
    MARVASK_FIELD(v, targetScale);
    MARVASK_FIELD(v, obstacleId);
    MARVASK_FIELD(v, moneyCount);
    MARVASK_FIELD(v, poolCount);
}
void ItemController::Awake() {}
void ItemController::Init(const ItemData& data) { itemData = data; }
void ItemController::Show(engine::Vector3) {}
void ItemController::SetPos() {}
void ItemController::GetItem() {}
void ItemController::Hide() {}
