// Pool of cells of the robot line-up and of the collections view: CellPool, its records CellObject and the item CellItem.
#pragma once

#include "game/foundation/GamePool.h"

class CellObject;

class CellItem : public Pellix::Util::GamePoolItem<CellObject> {};

class CellPool : public Pellix::Util::GamePool<CellPool, CellObject> {};

class CellObject : public Pellix::Util::GamePoolObject<CellPool, CellObject, CellItem> {
public:
    CellItem* cellItem() const { return item; }
};
