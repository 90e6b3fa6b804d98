// Pool of showcase cameras of the select scene: CameraPool, its records CameraObject and the item CameraItem.
#pragma once

#include "game/foundation/GamePool.h"

class CameraObject;

class CameraItem : public Pellix::Util::GamePoolItem<CameraObject> {};

class CameraPool : public Pellix::Util::GamePool<CameraPool, CameraObject> {};

class CameraObject : public Pellix::Util::GamePoolObject<CameraPool, CameraObject, CameraItem> {
public:
    CameraItem* cameraItem() const { return item; }
};
