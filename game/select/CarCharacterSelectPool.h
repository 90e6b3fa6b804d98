// Pool of car-mode robot models for a select line-up: CarCharacterSelectPool, its records
// CarCharacterSelectObject and the item CarCharacterSelectItem (no scene of the hub uses it).
#pragma once

#include "game/foundation/GamePool.h"

class CarCharacterSelectObject;

class CarCharacterSelectItem : public Pellix::Util::GamePoolItem<CarCharacterSelectObject> {};

class CarCharacterSelectPool : public Pellix::Util::GamePool<CarCharacterSelectPool, CarCharacterSelectObject> {};

class CarCharacterSelectObject
    : public Pellix::Util::GamePoolObject<CarCharacterSelectPool, CarCharacterSelectObject, CarCharacterSelectItem> {
public:
    CarCharacterSelectItem* carCharacterSelectItem() const { return item; }
};
