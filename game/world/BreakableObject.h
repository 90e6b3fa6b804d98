// BreakableObject: the parent of a row of trees. At start a weighted draw gives some trees a head
// start on their damage; a tree knocked over comes back five seconds later.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class BreakableObject : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> tree;
    std::vector<int> table{50, 30, 20};
    int total = 0;
    int randomNumber = 0;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

    // Brings tree `index` back after five seconds.
    void Treelive(int index);
    engine::Coroutine ITreelive(int index);
    // The weighted draw that marks trees: each weight the draw does not pass adds one to its tree's count.
    void TableCarParts();
};
