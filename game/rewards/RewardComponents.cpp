// Registration of the stage rewards' components and of the purchase, pick-up and warning popups.
#include "game/rewards/RewardComponents.h"

#include "engine/core/Document.h"
#include "game/collections/UIBuyCharacterPopUp.h"
#include "game/collections/UICharacterPurchaseButton.h"
#include "game/collections/UIPickUpPartsPopup.h"
#include "game/collections/UIWarningPopup.h"
#include "game/rewards/CoinPool.h"
#include "game/rewards/ItemCall.h"
#include "game/rewards/ItemController.h"
#include "game/rewards/ItemEffectPool.h"
#include "game/rewards/ItemManager.h"
#include "game/rewards/ItemSpawner.h"
#include "game/rewards/PartsObjectController.h"
#include "game/rewards/PowerUp.h"
#include "game/rewards/RewardSpin.h"
#include "game/rewards/RewardSprite.h"

// Registers the component types of rewards, coins and piles, and of the purchase, pick-up and
// warning popups, with the engine's ComponentRegistry. It holds no state and only makes the calls
// one after another.
void RegisterRewardComponents() {
    using engine::ComponentRegistry;
    // A new reward component needs its header above and its own line here. Mark and
    // MarkArrowBehaviour are not registered by this function.
    ComponentRegistry::Register<ItemController>();
    ComponentRegistry::Register<ItemManager>();
    ComponentRegistry::Register<ItemSpawner>();
    ComponentRegistry::Register<PowerUp>();
    ComponentRegistry::Register<ItemCall>();
    ComponentRegistry::Register<PartsObjectController>();
    ComponentRegistry::Register<CoinPool>();
    // CoinItem, like ItemEffectItem below, has no header of its own in the list above; its
    // declaration comes in through one of the other headers.
    ComponentRegistry::Register<CoinItem>();
    ComponentRegistry::Register<ItemEffectPool>();
    ComponentRegistry::Register<ItemEffectItem>();
    ComponentRegistry::Register<RewardSprite>();
    ComponentRegistry::Register<RewardSpin>();
    ComponentRegistry::Register<UIBuyCharacterPopUp>();
    ComponentRegistry::Register<UICharacterPurchaseButton>();
    ComponentRegistry::Register<UIPickUpPartsPopup>();
    ComponentRegistry::Register<UIWarningPopup>();
}
