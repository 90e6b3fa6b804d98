// Platform: application services behind one static facade — network reachability, opening a URL,
// the clipboard and text files in the persistent data folder. Desktop implementations; tests and
// headless runs replace the outward-facing parts (URL opener, reachability) with simulations.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

class Platform {
public:
    // NotReachable when --offline was given or no network interface other than loopback is up.
    static NetworkReachability internetReachability();
    static void SetOffline(bool offline);

    // Opens an http(s) or mailto URL in the desktop's browser (xdg-open with a fixed argument vector,
    // no shell). Refuses other schemes and control characters; false when refused or not started.
    // Headless runs only log the URL.
    static bool OpenURL(const std::string& url);
    // Replaces how URLs are opened (tests); an empty function restores the default.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    static bool IsSafeUrl(const std::string& url);

    // The system clipboard when a window exists, else a clipboard private to this run.
    static void SetClipboardText(const std::string& text);
    static std::string GetClipboardText();

    // The persistent data folder (the engine's data folder).
    static std::string persistentDataPath();
    // Whole-file text reads and writes. Writes go to a temporary file renamed over the target, so
    // a failed write never leaves a half-written file. Relative paths are under persistentDataPath.
    static std::optional<std::string> ReadAllText(const std::string& path);
    static bool WriteAllText(const std::string& path, const std::string& text);
    static bool FileExists(const std::string& path);
};

}  // namespace engine
