// Clone-once object pools: a pool component clones its template `initialPoolCount` times when it
// starts, hands out the oldest idle clone on Pop and takes clones back on Push; it never shrinks.
//
//   ObjectPool<TPool, TObject>         pops with WakeUp()
//   ObjectPool<TPool, TObject, TInfo>  pops with WakeUp(info); every game pool uses TInfo = Vector2
// TObject derives from PoolObject<TPool, TObject[, TInfo]> and is default-constructible.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Document.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace Pellix::Util {

// The pooled-object record: which clone, which pool, and whether it is idle.
template <class TPool, class TObject, class TInfo = void>
class PoolObject;

template <class TPool, class TObject>
class PoolObject<TPool, TObject, void> {
public:
    virtual ~PoolObject() = default;

    bool inPool = false;
    engine::Ref<engine::GameObject> instance;
    engine::Ref<TPool> objectPool;

    void SetReferences(TPool* pool) {
        objectPool = pool;
        SetReferences();
    }
    virtual void SetReferences() {}
    virtual void WakeUp() {}
    virtual void Sleep() {}
    virtual void ReturnToPool() {
        if (TPool* pool = objectPool.get()) pool->Push(static_cast<TObject*>(this));
    }
};

template <class TPool, class TObject, class TInfo>
class PoolObject : public PoolObject<TPool, TObject, void> {
public:
    using PoolObject<TPool, TObject, void>::WakeUp;
    virtual void WakeUp(TInfo /*info*/) {}
};

template <class TPool, class TObject, class TInfo = void>
class ObjectPool;

template <class TPool, class TObject>
class ObjectPool<TPool, TObject, void> : public engine::Behaviour {
public:
    // The scene object to clone (document key "template").
    engine::Ref<engine::GameObject> poolTemplate;
    int initialPoolCount = 10;
    // Every object this pool ever made, in creation order; never shrinks.
    std::vector<std::unique_ptr<TObject>> pool;

    void Fields(engine::FieldVisitor& v) override {
        engine::Field(v, "template", poolTemplate);
        MARVASK_FIELD(v, initialPoolCount);
    }

    void Start() override {
        for (int i = 0; i < initialPoolCount; ++i) pool.push_back(CreateNewPoolObject());
    }

    // Makes a sleeping clone under the pool's object; callers add it to `pool`.
    std::unique_ptr<TObject> CreateNewPoolObject() {
        auto obj = std::make_unique<TObject>();
        if (engine::GameObject* original = poolTemplate.get()) {
            obj->instance = engine::Instantiate(original, transform());
        }
        obj->inPool = true;
        // Qualified: subclasses' SetReferences() hides the one-argument form.
        obj->PoolObject<TPool, TObject, void>::SetReferences(static_cast<TPool*>(this));
        obj->Sleep();
        return obj;
    }

    TObject* Pop() {
        TObject* obj = TakeIdle();
        obj->WakeUp();
        return obj;
    }

    virtual void Push(TObject* obj) {
        if (!obj) return;
        if (engine::GameObject* g = obj->instance.get()) g->transform()->SetParent(transform(), true);
        obj->inPool = true;
        obj->Sleep();
    }

    // Returns every object, idle ones included, in list order.
    void Clear() {
        for (size_t i = 0; i < pool.size(); ++i) pool[i]->ReturnToPool();
    }

protected:
    // The oldest idle object, or a new one when all are busy; marked busy.
    TObject* TakeIdle() {
        for (auto& obj : pool) {
            if (obj->inPool) {
                obj->inPool = false;
                return obj.get();
            }
        }
        pool.push_back(CreateNewPoolObject());
        TObject* obj = pool.back().get();
        obj->inPool = false;
        return obj;
    }
};

template <class TPool, class TObject, class TInfo>
class ObjectPool : public ObjectPool<TPool, TObject, void> {
public:
    using ObjectPool<TPool, TObject, void>::Pop;
    TObject* Pop(TInfo info) {
        TObject* obj = this->TakeIdle();
        obj->WakeUp(info);
        return obj;
    }
};

}  // namespace Pellix::Util
