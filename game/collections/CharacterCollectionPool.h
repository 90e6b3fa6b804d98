// A pool of robot models for a collection display: CharacterCollectionPool, its records
// CharacterCollectionObject and the item CharacterCollectionItem, which stands its model large and
// in front of the view. No screen of the game uses it yet.
#pragma once

#include "engine/core/GameObject.h"
#include "game/foundation/GamePool.h"

class CharacterCollectionObject;

class CharacterCollectionItem : public Pellix::Util::GamePoolItem<CharacterCollectionObject> {
public:
    void Init() {
        transform()->SetLocalScale(engine::Vector3(20, 20, 20));
        transform()->SetLocalPosition(engine::Vector3(0, 0, -200));
    }
};

class CharacterCollectionPool : public Pellix::Util::GamePool<CharacterCollectionPool, CharacterCollectionObject> {};

class CharacterCollectionObject
    : public Pellix::Util::GamePoolObject<CharacterCollectionPool, CharacterCollectionObject, CharacterCollectionItem> {
public:
    CharacterCollectionItem* characterCollectionItem() const { return item; }
};
