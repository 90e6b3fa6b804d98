#include "Bootstrap.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"

#include <cstdlib>

namespace app {

namespace {
const char* const kBuildScenes[] = {"IntroScene", "SelectScene", "CharacterAssemblyScene", "PlayModeScene"};
}

std::filesystem::path ResolveContentDir(const std::string& requested) {
    if (!requested.empty()) return requested;
    if (const char* env = std::getenv("MARVASK_CONTENT_DIR"); env && *env) return env;
    return MARVASK_DEFAULT_CONTENT_DIR;
}

// Subsystems owned for the run (renderer, audio, platform services ...), added as they exist.
struct Bootstrap::Parts {};

Bootstrap::Bootstrap(engine::Engine& engine, const Options& options)
    : engine_(engine), options_(options), parts_(std::make_unique<Parts>()) {}

Bootstrap::~Bootstrap() = default;

bool Bootstrap::Start() {
    engine::SceneManager::SetBuildScenes({std::begin(kBuildScenes), std::end(kBuildScenes)});
    engine::SceneManager::LoadScene(0);
    return true;
}

int Bootstrap::Finish() { return 0; }

}  // namespace app
