// Quit: ends the program when the back key (Escape) goes down; for scenes with no panel to close.
#pragma once

#include "engine/core/Behaviour.h"

namespace Pellix::Util {

class Quit : public engine::Behaviour {
public:
    void Update() override;
};

}  // namespace Pellix::Util
