// RunMainLoop: steps the engine until it quits or a limit is reached, then runs `finish` for the
// exit code. On the desktop a plain loop; in the browser each frame runs from the page's animation
// frame and the program exits with the code when the game ends.
#pragma once

#include "engine/core/Engine.h"

#include <cstdint>
#include <functional>

namespace engine {

int RunMainLoop(Engine& engine, int64_t maxFrames, double maxSeconds, std::function<int()> finish);

}  // namespace engine
