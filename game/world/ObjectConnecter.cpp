// ObjectConnecter: the random pairing of rewards with obstacles.
#include "game/world/ObjectConnecter.h"

#include "game/rewards/ItemController.h"
#include "game/world/ObstacleController.h"

void ObjectConnecter::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, coinItemControllers);
    MARVASK_FIELD(v, partsItemControllers);
    MARVASK_FIELD(v, obstacleControllers);
}
void ObjectConnecter::Init() {}
void ObjectConnecter::ConnectItemByObject() {}
void ObjectConnecter::ReConnectItemByobject(ItemController*) {}
