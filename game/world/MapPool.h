// Pool of map pieces (stage ground and scenery), shared by the select scene and the play stage.
// Its item component is the map view itself, SelectMapConverter.
#pragma once

#include "game/foundation/GamePool.h"
#include "game/world/SelectMapConverter.h"

class MapPool : public Pellix::Util::GamePool<MapPool, MapObject> {};

class MapObject : public Pellix::Util::GamePoolObject<MapPool, MapObject, SelectMapConverter> {
public:
    SelectMapConverter* selectMapConverter() const { return item; }
};
