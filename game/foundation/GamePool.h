// The pattern every game pool follows: a pool popped with a 2D position, a record that knows the
// item component on its clone, and that item component, which can send its object back.
//
//   class CoinItem;  class CoinObject;  class CoinPool;
//   class CoinPool : public GamePool<CoinPool, CoinObject> {};
//   class CoinObject : public GamePoolObject<CoinPool, CoinObject, CoinItem> { ... coinItem() ... };
//   class CoinItem : public GamePoolItem<CoinObject> {};
#pragma once

#include "game/foundation/ObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace Pellix::Util {

template <class TPool, class TObject>
using GamePool = ObjectPool<TPool, TObject, engine::Vector2>;

// The item component on a pooled template: a back link to its record and Hide().
template <class TObject>
class GamePoolItem : public engine::Behaviour {
public:
    TObject* poolObject = nullptr;
    // Sends the object back to its pool.
    void Hide() {
        if (poolObject) poolObject->ReturnToPool();
    }
};

template <class TPool, class TObject, class TItem>
class GamePoolObject : public PoolObject<TPool, TObject, engine::Vector2> {
public:
    TItem* item = nullptr;

    // Finds the item component on the clone and links it back to this record.
    void SetReferences() override {
        engine::GameObject* g = this->instance.get();
        item = g ? g->GetComponent<TItem>() : nullptr;
        if (item) item->poolObject = static_cast<TObject*>(this);
    }
    // Scale 1, world position (x, y, 0), active.
    void WakeUp(engine::Vector2 info) override {
        if (engine::GameObject* g = this->instance.get()) {
            g->transform()->SetLocalScale(engine::Vector3(1.0f));
            g->transform()->SetPosition(engine::Vector3(info.x, info.y, 0.0f));
            g->SetActive(true);
        }
    }
    void Sleep() override {
        if (engine::GameObject* g = this->instance.get()) g->SetActive(false);
    }
};

}  // namespace Pellix::Util
