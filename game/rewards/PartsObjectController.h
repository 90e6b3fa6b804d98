// PartsObjectController: marks a parts-collection item model; it has no behaviour of its own.
#pragma once

#include "engine/core/Behaviour.h"

class PartsObjectController : public engine::Behaviour {
public:
    void Init() {}
};
