// ItemManager: the stage's reward lists, coin showing and parts respawn.
#include "game/rewards/ItemManager.h"

#include "game/rewards/ItemController.h"

void ItemManager::Fields(engine::FieldVisitor& v) {
    Singleton::Fields(v);
    MARVASK_FIELD(v, coinEffectPool);
    MARVASK_FIELD(v, partsEffectPool);
}
void ItemManager::Init() {}
void ItemManager::Show(ItemController*, engine::Vector3) {}
void ItemManager::ItemRespawn() {}
