// Reacts to the common asset group's load in a scene that carries it: covers the screen when the
// load starts, and when it completes reads the tables and uncovers the screen.
#pragma once

#include "engine/core/Behaviour.h"

class AddressableIntroBehaviour : public engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandlerAssetLoadStart();
    void HandlerAssetLoadCompleted();
};
