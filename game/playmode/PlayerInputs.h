// PlayerInputs: the robot's input record (joystick, pending key, state, action number), written by
// the on-screen controls and read by the robot's key processing, mover and state machine.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "game/playmode/States.h"

class PlayerInputs : public engine::Behaviour {
public:
    engine::Vector2 move{0.0f};
    engine::Vector2 look{0.0f};
    bool jump = false;
    bool sprint = false;
    bool analogMovement = false;
    bool movement = false;
    std::string key;
    States states = States::Idle;
    int ActionNum = 0;
    bool isAction = false;

    // Stores the key to be processed in the next frame.
    void KeyInput(const std::string& newKey) { key = newKey; }

    void Fields(engine::FieldVisitor& v) override {
        Behaviour::Fields(v);
        MARVASK_FIELD(v, move);
        MARVASK_FIELD(v, look);
        MARVASK_FIELD(v, jump);
        MARVASK_FIELD(v, sprint);
        MARVASK_FIELD(v, analogMovement);
        MARVASK_FIELD(v, movement);
        MARVASK_FIELD(v, key);
        MARVASK_FIELD(v, states);
        MARVASK_FIELD(v, ActionNum);
        MARVASK_FIELD(v, isAction);
    }
};
