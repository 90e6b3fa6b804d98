// Shows the assembly scene's skip button only for a robot the player has assembled or skipped before.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class CheckSkipEnableBehaviour : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> SkipButton;

    void Init(int id);

    void Fields(engine::FieldVisitor& v) override;
};
