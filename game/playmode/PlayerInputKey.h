// PlayerInputKey: turns the robot's pending key into a state change and an action: "Action_01" ...
// "Action_05" play that action, "Transform" asks for the dino/car change, other keys go to the robot.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "game/playmode/IPlayerInputKey.h"
#include "game/playmode/PlayerInputs.h"

class PlayerInputKey : public engine::Behaviour {
public:
    engine::Ref<PlayerInputs> playerInputs;
    bool hasPlayerInputKey = false;
    // The robot component of the same object (valid while `playerInputKeyComponent` lives).
    IPlayerInputKey* playerInputKey = nullptr;

    void Fields(engine::FieldVisitor& v) override {
        Behaviour::Fields(v);
        MARVASK_FIELD(v, playerInputs);
        MARVASK_FIELD(v, hasPlayerInputKey);
    }

    void Awake() override;
    // Processes a pending key, whatever the state (keys are refused when they are written).
    void Update() override;
    void Key();

    // The action number of "Action_01" ... "Action_05", or 0 for any other text.
    static int ActionNumberOf(const std::string& key);

private:
    engine::Ref<engine::Component> playerInputKeyComponent;
};
