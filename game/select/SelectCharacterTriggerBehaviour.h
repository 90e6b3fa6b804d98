// A listener of taps on unselected robot cells: subscribed while enabled, each subclass says what
// a tap on the cell of page `id` does.
#pragma once

#include "engine/core/Behaviour.h"

class SelectCharacterTriggerBehaviour : public engine::Behaviour {
public:
    virtual void SelectCharacterTriggerOn(int id) = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    void HandlerSelectCharacterTriggerDown(int id) { SelectCharacterTriggerOn(id); }
};
