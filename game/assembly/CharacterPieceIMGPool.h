// Pool of the part pictures of the assembly tray: CharacterPieceIMGPool, CharacterPieceIMGObject
// and CharacterPieceIMGItem. Waking a picture also resets its local rotation.
#pragma once

#include "game/foundation/GamePool.h"

class CharacterPieceIMGObject;

class CharacterPieceIMGItem : public Pellix::Util::GamePoolItem<CharacterPieceIMGObject> {};

class CharacterPieceIMGPool : public Pellix::Util::GamePool<CharacterPieceIMGPool, CharacterPieceIMGObject> {};

class CharacterPieceIMGObject
    : public Pellix::Util::GamePoolObject<CharacterPieceIMGPool, CharacterPieceIMGObject, CharacterPieceIMGItem> {
public:
    CharacterPieceIMGItem* characterPieceIMGItem() const { return item; }

    void WakeUp(engine::Vector2 info) override {
        GamePoolObject::WakeUp(info);
        if (engine::GameObject* g = instance.get()) g->transform()->SetLocalRotation(engine::Quat::identity());
    }
};
