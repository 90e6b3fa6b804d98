// Pool of robot stands of the select scene: CharacterSelectPool, its records CharacterSelectObject and the item CharacterSelectItem.
#pragma once

#include "game/foundation/GamePool.h"

class CharacterSelectObject;

class CharacterSelectItem : public Pellix::Util::GamePoolItem<CharacterSelectObject> {};

class CharacterSelectPool : public Pellix::Util::GamePool<CharacterSelectPool, CharacterSelectObject> {};

class CharacterSelectObject : public Pellix::Util::GamePoolObject<CharacterSelectPool, CharacterSelectObject, CharacterSelectItem> {
public:
    CharacterSelectItem* characterSelectItem() const { return item; }
};
