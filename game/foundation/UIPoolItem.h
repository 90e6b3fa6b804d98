// The generic list pool: list entries handed a PoolItemData record when popped.
#pragma once

#include "game/foundation/ObjectPool.h"

#include "engine/core/GameObject.h"

#include <memory>

namespace Pellix::Util {

// Data handed to a list entry; PoolItemDataOf<T> carries one value.
class PoolItemData {
public:
    virtual ~PoolItemData() = default;
};

template <class T>
class PoolItemDataOf : public PoolItemData {
public:
    PoolItemDataOf() = default;
    explicit PoolItemDataOf(T v) : value(std::move(v)) {}
    T value{};
};

class UIObjectItem;

// What an entry's template carries.
class IPoolItem {
public:
    virtual ~IPoolItem() = default;
    virtual void SetPoolObject(UIObjectItem* object) = 0;
    virtual void SetPoolItemData(std::shared_ptr<PoolItemData> data) = 0;
    virtual void Init() = 0;
};

class UIPoolItem;

class UIObjectItem : public PoolObject<UIPoolItem, UIObjectItem, std::shared_ptr<PoolItemData>> {
public:
    IPoolItem* poolItem = nullptr;

    void SetReferences() override;
    void WakeUp(std::shared_ptr<PoolItemData> data) override;
    void Sleep() override;
};

class UIPoolItem : public ObjectPool<UIPoolItem, UIObjectItem, std::shared_ptr<PoolItemData>> {};

}  // namespace Pellix::Util
