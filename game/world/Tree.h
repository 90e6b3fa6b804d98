// Tree: one tree of a breakable row (tagged "Tree"): the damage it has taken and its place in the row.
#pragma once

#include "engine/core/Behaviour.h"

class Tree : public engine::Behaviour {
public:
    float count = 0;
    int number = 0;

    void Fields(engine::FieldVisitor& v) override {
        Behaviour::Fields(v);
        MARVASK_FIELD(v, count);
        MARVASK_FIELD(v, number);
    }
};
