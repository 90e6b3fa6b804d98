// Pool of coins on a stage: CoinPool, its records CoinObject and the item CoinItem.
#pragma once

#include "game/foundation/GamePool.h"

class CoinObject;

class CoinItem : public Pellix::Util::GamePoolItem<CoinObject> {};

class CoinPool : public Pellix::Util::GamePool<CoinPool, CoinObject> {};

class CoinObject : public Pellix::Util::GamePoolObject<CoinPool, CoinObject, CoinItem> {
public:
    CoinItem* coinItem() const { return item; }
};
