// Pool of skill effect objects: EffectPool, its records EffectObject and the item EffectItem.
#pragma once

#include "game/foundation/GamePool.h"
#include "game/world/EffectItem.h"

class EffectPool : public Pellix::Util::GamePool<EffectPool, EffectObject> {};

class EffectObject : public Pellix::Util::GamePoolObject<EffectPool, EffectObject, EffectItem> {
public:
    EffectItem* effectItem() const { return item; }
};
