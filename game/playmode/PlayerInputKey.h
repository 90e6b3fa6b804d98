// PlayerInputKey: turns the robot's pending key into a state change and an action.
// Its behaviour comes with the play-mode controls.
#pragma once

#include "engine/core/Behaviour.h"
#include "game/playmode/PlayerInputs.h"

class PlayerInputKey : public engine::Behaviour {
public:
    engine::Ref<PlayerInputs> playerInputs;
    bool hasPlayerInputKey = false;

    void Fields(engine::FieldVisitor& v) override {
        Behaviour::Fields(v);
        MARVASK_FIELD(v, playerInputs);
        MARVASK_FIELD(v, hasPlayerInputKey);
    }
};
