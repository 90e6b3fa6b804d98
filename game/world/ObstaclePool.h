// Pool of obstacles placed on a stage: ObstaclePool, its records ObstacleObject and the item ObstacleItem.
#pragma once

#include "game/foundation/GamePool.h"

class ObstacleObject;

class ObstacleItem : public Pellix::Util::GamePoolItem<ObstacleObject> {};

class ObstaclePool : public Pellix::Util::GamePool<ObstaclePool, ObstacleObject> {};

class ObstacleObject : public Pellix::Util::GamePoolObject<ObstaclePool, ObstacleObject, ObstacleItem> {
public:
    ObstacleItem* obstacleItem() const { return item; }
};
