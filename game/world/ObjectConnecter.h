// ObjectConnecter: hides a coin and a parts item at each obstacle of the stage (a random pairing),
// and gives an obstacle that lost its parts item the one respawned for it.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Behaviour.h"

class ItemController;
class ObstacleController;

class ObjectConnecter : public engine::Behaviour {
public:
    std::vector<engine::Ref<ItemController>> coinItemControllers;
    std::vector<engine::Ref<ItemController>> partsItemControllers;
    std::vector<engine::Ref<ObstacleController>> obstacleControllers;

    void Fields(engine::FieldVisitor& v) override;

    void Init();
    void ConnectItemByObject();
    void ReConnectItemByobject(ItemController* itemController);
};
