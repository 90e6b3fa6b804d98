#include "Options.h"

#include "Version.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>

namespace app {

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Marvask: collect, build and play transforming robots."};
    cli.set_version_flag("--version", std::string("marvask ") + kVersion);
    cli.add_flag("--headless", o.headless, "No window and no audio device (tests, automated play)");
    cli.add_option("--data-dir", o.dataDir, "Folder for saves (default $XDG_DATA_HOME/marvask)");
    cli.add_option("--content,--content-dir", o.contentDir, "Folder of the game's content (default: the source tree's content/)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--frames", o.frames, "Quit after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", o.seconds, "Quit after S seconds")->check(CLI::NonNegativeNumber);
    cli.add_option("--fixed-dt", o.fixedDt, "Every frame lasts S seconds (deterministic runs)")
        ->check(CLI::Range(0.0001, 1.0));
    cli.add_option("--seed", o.seed, "Seed of the random source");
    std::string size;
    cli.add_option("--size", size, "Window size WxH (default 1280x720)");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file");
    cli.add_option("--script", o.script, "Play a scenario file of timed input steps")->check(CLI::ExistingFile);
    cli.add_option("--safe-area", o.safeArea, "Pretend the screen's safe area is x,y,w,h (pixels)");
    cli.add_flag("--offline", o.offline, "Pretend the network is unreachable");
    cli.add_option("--ads", o.ads, "How the simulated ad network answers: fill, nofill or offline")
        ->check(CLI::IsMember({"fill", "nofill", "offline"}));
    cli.add_flag("--bench", o.bench, "Print frame-time figures at exit");
    cli.add_option("--record-audio", o.recordAudio, "Write everything the game plays to FILE.wav (works headless)");
    auto* recordInput = cli.add_option("--record-input", o.recordInput, "Write every input event of the run to FILE");
    cli.add_option("--replay", o.replay, "Play back a file written by --record-input")
        ->check(CLI::ExistingFile)
        ->excludes(recordInput);
    auto* autoplay = cli.add_flag("--autoplay", o.autoplay,
                                  "Play the game by itself: intro, hub, unlock, assembly, clear, home");
    cli.add_option("--robot", o.robots, "With --autoplay: the robot (character id) to play; repeatable")
        ->needs(autoplay)
        ->check(CLI::PositiveNumber);
    autoplay->excludes("--script")->excludes("--replay");
    auto* exportOption = cli.add_option("--export-save", o.exportSave, "Write the player's progress to FILE and exit");
    cli.add_option("--import-save", o.importSave, "Replace the player's progress with FILE and exit")
        ->check(CLI::ExistingFile)
        ->excludes(exportOption);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "marvask: %s (see --help)\n", e.what());
        return 2;
    }
    if (!size.empty()) {
        std::smatch m;
        static const std::regex pattern("^([0-9]{2,5})x([0-9]{2,5})$");
        if (!std::regex_match(size, m, pattern)) {
            std::fprintf(stderr, "marvask: --size: expected WxH, e.g. 1280x720, got '%s'\n", size.c_str());
            return 2;
        }
        o.width = std::stoi(m[1]);
        o.height = std::stoi(m[2]);
    }
    if (o.safeArea) {
        static const std::regex pattern("^-?[0-9]+,-?[0-9]+,[0-9]+,[0-9]+$");
        if (!std::regex_match(*o.safeArea, pattern)) {
            std::fprintf(stderr, "marvask: --safe-area: expected x,y,w,h, got '%s'\n", o.safeArea->c_str());
            return 2;
        }
    }
    return std::nullopt;
}

std::string ResolveDataDir(const std::string& requested) {
    if (!requested.empty()) return requested;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/marvask";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/marvask";
    return "marvask-data";
}

}  // namespace app
