// Wires the engine's subsystems and the game together for one run of the program.
#pragma once

#include "Options.h"

#include "engine/core/Engine.h"

#include <filesystem>
#include <memory>
#include <string>

namespace app {

// The content folder: --content-dir, else $MARVASK_CONTENT_DIR, else the source tree's content/.
std::filesystem::path ResolveContentDir(const std::string& requested);

class Bootstrap {
public:
    Bootstrap(engine::Engine& engine, const Options& options);
    ~Bootstrap();

    // Registers components, opens the platform layer and queues the first scene; false on failure.
    bool Start();
    // After the loop: writes the requested screenshot and returns the program's exit code.
    int Finish();

private:
    engine::Engine& engine_;
    const Options& options_;
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace app
