// The game program: parses the command line, makes the engine (windowed or headless) and runs
// the game from its first scene until the window closes or a limit is reached.
#include "Bootstrap.h"
#include "Modules.h"
#include "Options.h"
#include "Version.h"

#include "game/data/SaveTransfer.h"
#include "game/flow/ContentCheck.h"
#include "game/flow/ContentSetup.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputRecording.h"
#include "engine/loc/Localization.h"
#include "engine/platform/MainLoop.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

int main(int argc, char** argv) {
    app::Options options;
    if (auto exitCode = app::ParseOptions(argc, argv, options)) return *exitCode;

    std::error_code ec;
    std::filesystem::path dataDir = app::ResolveDataDir(options.dataDir);
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        engine::Debug::LogError("marvask: cannot make the data folder " + dataDir.string() + ": " + ec.message());
        return 1;
    }

    // A replay runs with the recording's seed and frame time; a recorded run steps at a fixed time
    // (1/60 s unless --fixed-dt says otherwise) so that its replay can be exact.
    std::optional<engine::InputRecording> replay;
    if (!options.replay.empty()) {
        std::string error;
        replay = engine::InputRecording::Load(options.replay, &error);
        if (!replay) {
            std::fprintf(stderr, "marvask: %s\n", error.c_str());
            return 2;
        }
        options.seed = replay->seed;
        options.fixedDt = replay->frameTime;
    } else if ((!options.recordInput.empty() || (options.autoplay && options.headless)) && !options.fixedDt) {
        // Headless automated play runs as fast as the machine allows, one 1/60 s frame at a time.
        options.fixedDt = 1.0f / 60.0f;
    }

    engine::EngineConfig config;
    config.headless = options.headless;
    config.dataDir = dataDir;
    config.contentDir = app::ResolveContentDir(options.contentDir);
    config.fixedFrameTime = options.fixedDt;
    config.seed = options.seed;
    engine::Engine engine(config);

    // The player's progress lives here; every write is durable once it returns.
    engine::PrefsStore prefs(dataDir / "prefs.sqlite");
    engine::PlayerPrefs::Use(&prefs);
    bool termsLoaded = LoadContentTerms(config.contentDir);

    if (!options.exportSave.empty() || !options.importSave.empty()) {
        std::string error;
        bool ok = options.exportSave.empty() ? ImportSave(options.importSave, error)
                                             : ExportSave(options.exportSave, error);
        engine.Shutdown();
        engine::PlayerPrefs::Use(nullptr);
        if (!ok) {
            std::fprintf(stderr, "marvask: %s\n", error.c_str());
            return 2;
        }
        return 0;
    }

    // Physics, navigation, audio, assets and the platform services, then window and renderer.
    app::RegisterAllComponents();
    app::RunSystems systems(engine, options);
    // Broken content stops the run before the first scene, naming the first broken file.
    std::vector<std::string> problems =
        ContentCheck::Run(config.contentDir, engine::AssetSystem::Current()->catalog(), app::BuildScenes());
    if (!termsLoaded) problems.insert(problems.begin(), "the terms above could not be read");
    if (!problems.empty()) {
        std::string more = problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more)" : "";
        engine::Debug::LogError("broken content: " + problems.front() + more);
        for (size_t i = 1; i < problems.size(); ++i) engine::Debug::LogError("  " + problems[i]);
        engine.Shutdown();
        engine::PlayerPrefs::Use(nullptr);
        return 1;
    }
    std::string error;
    if (!systems.Start(error)) {
        std::fprintf(stderr, "marvask: %s\n", error.c_str());
        return 2;
    }
    app::Bootstrap bootstrap(engine, options);
    if (!bootstrap.Start()) return 1;
    if (replay) {
        std::string content = engine::ContentFingerprint(config.contentDir);
        if (replay->version != app::kVersion)
            engine::Debug::Log("replay: recorded with version " + replay->version + ", playing on " + app::kVersion);
        if (replay->content != content)
            engine::Debug::Log("replay: recorded with other content (" + replay->content + ", now " + content + ")");
        bootstrap.Replay(std::move(*replay));
    }
    if (!options.recordInput.empty()) {
        engine::InputRecording header;
        header.version = app::kVersion;
        header.seed = options.seed;
        header.frameTime = *options.fixedDt;
        header.content = engine::ContentFingerprint(config.contentDir);
        if (!bootstrap.RecordInput(options.recordInput, header, error)) {
            std::fprintf(stderr, "marvask: %s\n", error.c_str());
            return 2;
        }
    }
    if (options.autoplay) bootstrap.Autoplay(options.robots, options.soak, options.assist);
    return engine::RunMainLoop(engine, options.frames, options.seconds, [&] {
        int code = bootstrap.Finish();
        systems.Finish();
        engine.Shutdown();
        engine::PlayerPrefs::Use(nullptr);
        return engine.hasContentError() ? 1 : code;
    });
}
