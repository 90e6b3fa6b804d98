// Registration of the stage rewards' components.
#include "game/rewards/RewardComponents.h"

#include "engine/core/Document.h"
#include "game/rewards/ItemController.h"
#include "game/rewards/ItemManager.h"

void RegisterRewardComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<ItemController>();
    ComponentRegistry::Register<ItemManager>();
}
