// Pool of 3D parts dragged in the assembly puzzle: CharacterPiecePool, its records CharacterPieceObject and the item CharacterPieceItem.
#pragma once

#include "game/foundation/GamePool.h"

class CharacterPieceObject;

class CharacterPieceItem : public Pellix::Util::GamePoolItem<CharacterPieceObject> {};

class CharacterPiecePool : public Pellix::Util::GamePool<CharacterPiecePool, CharacterPieceObject> {};

class CharacterPieceObject : public Pellix::Util::GamePoolObject<CharacterPiecePool, CharacterPieceObject, CharacterPieceItem> {
public:
    CharacterPieceItem* characterPieceItem() const { return item; }
};
