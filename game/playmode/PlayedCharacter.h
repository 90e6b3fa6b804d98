// PlayedCharacter: the robot being played, as the play-mode manager sees it (its character's robot).
// The play-mode manager installs `robot`; without it no robot is being played.
#pragma once

#include <functional>

class Robot;

struct PlayedCharacter {
    static inline std::function<Robot*()> robot;
    static Robot* Get() { return robot ? robot() : nullptr; }
};
