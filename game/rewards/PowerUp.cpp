// PowerUp: crediting a reward, the burst and the pile of bits, and the pick-up notice.
#include "game/rewards/PowerUp.h"

#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "game/rewards/ItemCall.h"
#include "game/rewards/ItemController.h"
#include "game/rewards/ItemManager.h"
#include "game/ui/PopupManager.h"

namespace {
// How long a burst stays before it goes.
constexpr float kBurstLifetime = 3.0f;
}  // namespace

// Runs a reward's pick-up from the credit to the notice. Pickup credits at once and starts
// IPickup, which waits, plays the burst, fills the pile through CreateItem and ItemSpawn, and sets
// it going through its ItemCall. The reward is then destroyed or hidden according to its kind.
// itemEffectPoolPrefab changes on the way from the template to the live pool, and PileCall reads
// whichever it holds at that moment.
void PowerUp::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, itemEffectPoolPrefab);
    MARVASK_FIELD(v, pickupEffect);
    MARVASK_FIELD(v, targetPos);
    MARVASK_FIELD(v, waitTime);
}

void PowerUp::Awake() {
    itemController = GetComponent<ItemController>();
}

void PowerUp::OnDisable() {
    isPicking = false;
}

ItemCall* PowerUp::PileCall() const {
    engine::GameObject* pile = itemEffectPoolPrefab.get();
    return pile ? pile->GetComponent<ItemCall>() : nullptr;
}

void PowerUp::Pickup(int poolCount, engine::Vector3 scale) {
    // The flag stays set through the wait, so a second touch cannot credit the reward twice.
    if (isPicking || !itemController) return;
    isPicking = true;
    itemController->GetItem();
    if (ItemCall* call = PileCall()) call->Init(poolCount, targetPos.get());
    StartCoroutine(IPickup(poolCount, scale));
}

engine::Coroutine PowerUp::IPickup(int poolCount, engine::Vector3 scale) {
    engine::WaitForSeconds wait(waitTime);
    co_await wait;
    if (engine::GameObject* effect = pickupEffect.get()) {
        engine::GameObject* burst = engine::Instantiate(effect, transform()->position(), transform()->rotation());
        burst->name = effect->name;
        burst->SetActive(true);
        engine::Object::Destroy(burst, kBurstLifetime);
    }
    // Must come before the PileCall below: ItemSpawn points itemEffectPoolPrefab at the live pool,
    // and that pool's ItemCall holds the new bits.
    CreateItem(poolCount, scale);
    if (ItemCall* call = PileCall()) {
        // The reward's own pile may be older than the robot it flies to (a transform replaces it).
        call->Init(poolCount, targetPos.get());
        call->REwardPileOfCoin();
    }
    // Copied before the reward is destroyed or hidden, since the notice at the end still needs the
    // row.
    ItemData row = itemController ? itemController->itemData : ItemData{};
    switch (static_cast<ItemKind>(row.itemType)) {
        case ItemKind::PartsPiece:
            engine::Object::Destroy(gameObject());
            break;
        case ItemKind::Coin:
            // A coin is hidden rather than destroyed, so the flag is cleared to let the same
            // object be picked up again.
            isPicking = false;
            itemController->Hide();
            break;
    }
    if (PopupManager* popups = PopupManager::Instance.get()) popups->ShowPickUpParts(row);
}

void PowerUp::CreateItem(int poolCount, engine::Vector3 scale) {
    // Pools are kept by start object: the one targetPos belongs to, or the reward itself when
    // targetPos is empty.
    engine::GameObject* key = targetPos ? targetPos->gameObject() : gameObject();
    for (int i = 0; i < poolCount; ++i) ItemSpawn(key, scale);
}

void PowerUp::ItemSpawn(engine::GameObject* key, engine::Vector3 scale) {
    // Looks with count first because operator[] would insert an empty entry. An entry whose pool
    // no longer exists also reads as null and is replaced below.
    ItemEffectPool* pool = itemEffectPools.count(key) ? itemEffectPools[key].get() : nullptr;
    if (!pool) {
        engine::GameObject* poolTemplate = itemEffectPoolPrefab.get();
        if (!poolTemplate) {
            engine::Debug::LogError("PowerUp: \"" + gameObject()->name + "\" has no pile template");
            return;
        }
        ItemManager* items = ItemManager::Instance.get();
        // The parent is the ItemManager, not the reward, so destroying a parts item does not take
        // the pile with it while its bits fly.
        engine::GameObject* made = engine::Instantiate(poolTemplate, items ? items->transform() : nullptr);
        made->name = key->name;
        pool = made->GetComponent<ItemEffectPool>();
        if (!pool) {
            engine::Debug::LogError("PowerUp: the pile template \"" + poolTemplate->name + "\" has no ItemEffectPool");
            engine::Object::Destroy(made);
            return;
        }
        itemEffectPools[key] = pool;
    }
    engine::Transform* start = targetPos ? targetPos.get() : transform();
    pool->transform()->SetPosition(start->position());
    engine::Vector3 at = transform()->position();
    ItemEffectObject* bit = pool->Pop(engine::Vector2(at.x, at.y));
    if (engine::GameObject* g = bit ? bit->instance.get() : nullptr) {
        // Pop received only the reward's x and y; this puts the bit at the full start point, depth
        // included.
        g->transform()->SetPosition(start->position());
        g->transform()->SetLocalScale(scale);
    }
    // From here on PileCall finds the pool's own ItemCall, so the bit is added to the pile that
    // will fly and not to the template.
    itemEffectPoolPrefab = pool->gameObject();
    if (ItemCall* call = PileCall(); call && bit) call->AddBit(bit->itemEffectItem());
}
