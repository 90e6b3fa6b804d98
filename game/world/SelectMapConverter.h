// The view of one map piece made from a theme's map asset; the item component of MapPool.
#pragma once

#include "game/foundation/GamePool.h"

class MapObject;

class SelectMapConverter : public Pellix::Util::GamePoolItem<MapObject> {};
