// The game program's command line: every option, its checks, and where saves live.
#include "Options.h"

#include "Version.h"

#include "engine/core/ParseNumber.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <regex>

namespace app {

namespace {

// The smallest and largest window or offscreen surface, in pixels each way.
constexpr int kMinSize = 64;
constexpr int kMaxSize = 16384;

// CLI11 converts a value after its checks; these let through only what converts exactly.
template <class T>
CLI::Validator WholeNumberFrom(T low, const char* what) {
    // An empty string from the check accepts the value; anything else is the error text. With low
    // 0, "-1" parses but is below the limit, so the message starts "N must be a whole number from
    // 0 to" and quotes '-1'. The pointer what is captured without copying its text, so pass a
    // string literal.
    return CLI::Validator(
        [low, what](std::string& text) {
            std::optional<T> value = engine::ParseWholeNumber<T>(text);
            if (!value || *value < low)
                return std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                       std::to_string(std::numeric_limits<T>::max()) + ", got '" + text + "'";
            return std::string();
        },
        what);
}

// A finite number of seconds in [low, high]: NaN and infinity are refused, as is anything after it.
CLI::Validator Seconds(double low, double high) {
    return CLI::Validator(
        [low, high](std::string& text) {
            std::optional<double> value = engine::ParseFiniteNumber(text);
            // NaN would pass both comparisons, since each is false for it, so refusing it depends
            // on ParseFiniteNumber returning no value.
            if (!value || *value < low || *value > high) {
                char range[96];
                // %g keeps even the largest double short: --seconds reads "from 0 to
                // 1.79769e+308", well within the 96 bytes.
                std::snprintf(range, sizeof(range), "a number of seconds from %g to %g", low, high);
                return std::string(range) + ", got '" + text + "'";
            }
            return std::string();
        },
        "SECONDS");
}

// A file or folder to write to: an empty name is none at all.
const CLI::Validator kFileName(
    [](std::string& text) { return text.empty() ? std::string("needs a file name") : std::string(); }, "FILE");
const CLI::Validator kFolderName(
    [](std::string& text) { return text.empty() ? std::string("needs a folder name") : std::string(); }, "DIR");

}  // namespace

// Each option is bound to a field of o, so one that is not given leaves the default from
// Options.h. CLI11 runs the checks attached to single options and the rules between them; --size
// and --safe-area are matched by hand afterwards. Fields may already have changed when an exit
// code comes back, so the caller should stop then and not use o.
std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Marvask: collect, build and play transforming robots."};
    cli.set_version_flag("--version", std::string("marvask ") + kVersion);
    cli.add_flag("--headless", o.headless, "No window and no audio device (tests, automated play)");
    cli.add_option("--data-dir", o.dataDir, "Folder for saves (default $XDG_DATA_HOME/marvask)")->check(kFolderName);
    cli.add_option("--content,--content-dir", o.contentDir, "Folder of the game's content (default: the source tree's content/)")
        ->check(CLI::ExistingDirectory);
    // The lower limit of 0 means that the default of -1, run until closed, cannot be typed;
    // leaving the option out is the way to ask for it.
    cli.add_option("--frames", o.frames, "Quit after N frames")->check(WholeNumberFrom<long long>(0, "N"));
    cli.add_option("--seconds", o.seconds, "Quit after S seconds")
        ->check(Seconds(0, std::numeric_limits<double>::max()));
    // Left unset, this lets main pick 1/60 s for runs that record input or autoplay headless; a
    // replay overwrites it with the recording's frame time.
    cli.add_option("--fixed-dt", o.fixedDt, "Every frame lasts S seconds (deterministic runs)")
        ->check(Seconds(0.0001, 1.0));
    cli.add_option("--seed", o.seed, "Seed of the random source")
        ->check(WholeNumberFrom<unsigned long long>(0, "N"));
    // One text holds two numbers, so it is kept here and split after parsing. While it is empty,
    // o.width and o.height stay at 1280 and 720.
    std::string size;
    cli.add_option("--size", size, "Window size WxH (default 1280x720)");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
    cli.add_option("--msaa", o.msaa,
                   "Multisampling: 1 (off), 2, 4 or 8 samples per pixel (default: 4, or off on a software renderer)")
        ->check(CLI::IsMember({1, 2, 4, 8}));
    cli.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file")->check(kFileName);
    cli.add_option("--script", o.script, "Play a scenario file of timed input steps")->check(CLI::ExistingFile);
    cli.add_option("--safe-area", o.safeArea, "Pretend the screen's safe area is x,y,w,h (pixels)");
    cli.add_flag("--offline", o.offline, "Pretend the network is unreachable");
    cli.add_option("--ads", o.ads, "How the simulated ad network answers: fill, nofill or offline")
        ->check(CLI::IsMember({"fill", "nofill", "offline"}));
    cli.add_flag("--bench", o.bench, "Print frame-time figures at exit");
    cli.add_option("--record-audio", o.recordAudio, "Write everything the game plays to FILE.wav (works headless)")
        ->check(kFileName);
    auto* recordInput =
        cli.add_option("--record-input", o.recordInput, "Write every input event of the run to FILE")->check(kFileName);
    cli.add_option("--replay", o.replay, "Play back a file written by --record-input")
        ->check(CLI::ExistingFile)
        ->excludes(recordInput);
    auto* autoplay = cli.add_flag("--autoplay", o.autoplay,
                                  "Play the game by itself: intro, hub, unlock, assembly, clear, home");
    // Without --autoplay this is a parse error, not an ignored option. An empty list stands for
    // every robot.
    cli.add_option("--robot", o.robots, "With --autoplay: the robot (character id) to play; repeatable")
        ->needs(autoplay)
        ->check(CLI::PositiveNumber);
    cli.add_flag("--soak", o.soak,
                 "With --autoplay: play the road again and again until the run ends, printing memory, open files "
                 "and the store's size every minute of game time")
        ->needs(autoplay);
    cli.add_flag("--assist", o.assist, "With --autoplay: switch the assist mode on and assemble by taps")->needs(autoplay);
    // These are looked up by name, so --script and --replay must be registered above this line;
    // CLI11 throws for a name it does not know.
    autoplay->excludes("--script")->excludes("--replay");
    auto* exportOption =
        cli.add_option("--export-save", o.exportSave, "Write the player's progress to FILE and exit")->check(kFileName);
    // main does a single transfer and prefers the export, so giving both is refused here;
    // otherwise the import would be dropped without a word.
    cli.add_option("--import-save", o.importSave, "Replace the player's progress with FILE and exit")
        ->check(CLI::ExistingFile)
        ->excludes(exportOption);
    try {
        // Help and version requests also arrive as exceptions, and their types derive from
        // ParseError. Their handlers must stay above the general one, or --help would be reported
        // as a mistake with exit code 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // Returning 2 here, not cli.exit(e), gives every bad command line the same code in place
        // of CLI11's own numbers.
        std::fprintf(stderr, "marvask: %s (see --help)\n", e.what());
        return 2;
    }
    if (!size.empty()) {
        std::smatch m;
        // Five digits at most keep each number within an int. "1280x720" gives 1280 and 720;
        // "99999x720" matches the pattern but is then refused by the upper limit.
        static const std::regex pattern("^([0-9]{1,5})x([0-9]{1,5})$");
        bool matched = std::regex_match(size, m, pattern);
        if (matched) {
            // A failed conversion becomes 0, which is below kMinSize and so ends in the same error
            // as a size out of range.
            o.width = engine::ParseWholeNumber<int>(m[1].str()).value_or(0);
            o.height = engine::ParseWholeNumber<int>(m[2].str()).value_or(0);
        }
        if (!matched || o.width < kMinSize || o.height < kMinSize || o.width > kMaxSize || o.height > kMaxSize) {
            std::fprintf(stderr, "marvask: --size: expected WxH from %dx%d to %dx%d, e.g. 1280x720, got '%s'\n",
                         kMinSize, kMinSize, kMaxSize, kMaxSize, size.c_str());
            return 2;
        }
    }
    if (o.safeArea) {
        // Only the shape is checked: x and y may be negative, w and h may not, yet "0,0,0,0" still
        // matches. Bootstrap::Start parses the numbers and also sets exit code 2 if that fails.
        static const std::regex pattern("^-?[0-9]+,-?[0-9]+,[0-9]+,[0-9]+$");
        if (!std::regex_match(*o.safeArea, pattern)) {
            std::fprintf(stderr, "marvask: --safe-area: expected x,y,w,h, got '%s'\n", o.safeArea->c_str());
            return 2;
        }
    }
    return std::nullopt;
}

// A requested folder is used as it stands, while the environment's folders get a marvask part
// added: XDG_DATA_HOME=/tmp/x gives /tmp/x/marvask. A variable set to an empty text counts as
// unset, which avoids a path at the root such as /marvask. With neither variable, the folder is
// relative to the working directory.
std::string ResolveDataDir(const std::string& requested) {
    if (!requested.empty()) return requested;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/marvask";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/marvask";
    return "marvask-data";
}

}  // namespace app
