// CharacterCheckBehaviour: lets the skip popup reach the placement check: while enabled it listens
// to the skip popup's event and answers it with CharacterCheckTriggerOn().
#pragma once

#include "engine/core/Behaviour.h"

class CharacterCheckBehaviour : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    void CharacterCheckHandlerTriggerDown();
    virtual void CharacterCheckTriggerOn() {}
};
