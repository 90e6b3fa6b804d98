// Wires the engine's subsystems and the game together for one run of the program.
#pragma once

#include "Options.h"

#include "engine/core/Engine.h"
#include "engine/input/InputRecording.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace app {

// The content folder: --content-dir, else $MARVASK_CONTENT_DIR, else the source tree's content/.
std::filesystem::path ResolveContentDir(const std::string& requested);
// The scenes of the game in build order (the first one opens at start).
std::vector<std::string> BuildScenes();

class Bootstrap {
public:
    Bootstrap(engine::Engine& engine, const Options& options);
    ~Bootstrap();

    // Registers components, opens the platform layer and queues the first scene; false on failure.
    bool Start();
    // Writes every input event of the run to `file` (after Start); false, with `error`, when it cannot.
    bool RecordInput(const std::string& file, const engine::InputRecording& header, std::string& error);
    // Plays a recording back instead of live input (after Start).
    void Replay(engine::InputRecording recording);
    // Lets the game play itself (after Start): the road of these robots, or of every robot.
    void Autoplay(std::vector<int> robots, bool again, bool assist);
    // After the loop: writes the requested screenshot and returns the program's exit code.
    int Finish();

private:
    engine::Engine& engine_;
    const Options& options_;
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace app
