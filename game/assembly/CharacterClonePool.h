// Pool of part copies that fly onto their slots in the assembly puzzle: CharacterClonePool, its records CharacterCloneObject and the item CharacterCloneItem.
#pragma once

#include "game/foundation/GamePool.h"

class CharacterCloneObject;

class CharacterCloneItem : public Pellix::Util::GamePoolItem<CharacterCloneObject> {};

class CharacterClonePool : public Pellix::Util::GamePool<CharacterClonePool, CharacterCloneObject> {};

class CharacterCloneObject : public Pellix::Util::GamePoolObject<CharacterClonePool, CharacterCloneObject, CharacterCloneItem> {
public:
    CharacterCloneItem* characterCloneItem() const { return item; }
};
