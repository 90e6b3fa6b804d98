// MapItem: an item component on a stage's map object; Hide() sends the map back to its pool.
#pragma once

#include "game/foundation/GamePool.h"
#include "game/world/MapPool.h"

class MapItem : public Pellix::Util::GamePoolItem<MapObject> {
public:
    void Fields(engine::FieldVisitor& v) override { Behaviour::Fields(v); }
};
