// Pool of part cells of the collections view: PartsCollectionPool, its records PartsCollectionObject and the item PartsCollectionItem.
#pragma once

#include "game/foundation/GamePool.h"

class PartsCollectionObject;

class PartsCollectionItem : public Pellix::Util::GamePoolItem<PartsCollectionObject> {};

class PartsCollectionPool : public Pellix::Util::GamePool<PartsCollectionPool, PartsCollectionObject> {};

class PartsCollectionObject : public Pellix::Util::GamePoolObject<PartsCollectionPool, PartsCollectionObject, PartsCollectionItem> {
public:
    PartsCollectionItem* partsCollectionItem() const { return item; }
};
