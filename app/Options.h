// The game program's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string dataDir;  // empty: $XDG_DATA_HOME/marvask (or ~/.local/share/marvask)
    std::string contentDir;
    long long frames = -1;   // quit after this many frames (-1: run until closed)
    double seconds = -1;     // quit after this many seconds of (injected or real) time
    std::optional<float> fixedDt;
    unsigned long long seed = 1;
    // Window and offscreen rendering.
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string screenshot;  // write the last frame as PNG
    // Samples per pixel of multisampling (1: none); unset lets the renderer choose (see GLBackendOptions).
    std::optional<int> msaa;
    // Automation and simulated platform conditions.
    std::string script;      // scenario file of timed input steps
    std::optional<std::string> safeArea;  // "x,y,w,h" override
    bool offline = false;
    std::string ads;  // "fill", "nofill" or "offline": how the simulated ad network answers
    bool bench = false;
    std::string recordAudio;  // write everything the game plays to this WAV file
    // Input recordings: write every input event of the run, or play a recording back.
    std::string recordInput;
    std::string replay;
    // Automated play of the road of the given robots (every robot when none is given).
    bool autoplay = false;
    std::vector<int> robots;
    // With autoplay: the road again and again until the run ends, with memory, open files and the
    // store's size printed every minute of game time.
    bool soak = false;
    // With --autoplay: the assist mode switched on, the puzzle assembled by taps on the tray pictures.
    bool assist = false;
    // Moving progress between computers: write or read the whole save as one cloud-record file.
    std::string exportSave;
    std::string importSave;
};

// Parses argv. Returns the exit code to stop with (0 after --help/--version, 2 for a bad command
// line, with a one-line message on stderr) or nullopt to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& options);

// Where saves live: the --data-dir value, else $XDG_DATA_HOME/marvask, else ~/.local/share/marvask.
std::string ResolveDataDir(const std::string& requested);

}  // namespace app
