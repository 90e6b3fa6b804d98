// Pool of the bits of a reward pile: ItemEffectPool, ItemEffectObject and ItemEffectItem. Bits
// keep a quarter scale: it is set once when made and not reset when popped.
#pragma once

#include "game/foundation/GamePool.h"

class ItemEffectObject;

class ItemEffectItem : public Pellix::Util::GamePoolItem<ItemEffectObject> {
public:
    // Sends the bit back; nothing when it has no record.
    void ReturnToPool();
};

class ItemEffectPool : public Pellix::Util::GamePool<ItemEffectPool, ItemEffectObject> {};

class ItemEffectObject : public Pellix::Util::GamePoolObject<ItemEffectPool, ItemEffectObject, ItemEffectItem> {
public:
    ItemEffectItem* itemEffectItem() const { return item; }

    void SetReferences() override {
        if (engine::GameObject* g = instance.get()) g->transform()->SetLocalScale(engine::Vector3(0.25f));
        GamePoolObject::SetReferences();
    }
    // Position and activation only; the scale stays as it is.
    void WakeUp(engine::Vector2 info) override {
        if (engine::GameObject* g = instance.get()) {
            g->transform()->SetPosition(engine::Vector3(info.x, info.y, 0.0f));
            g->SetActive(true);
        }
    }
};

inline void ItemEffectItem::ReturnToPool() {
    if (poolObject) poolObject->ReturnToPool();
}
