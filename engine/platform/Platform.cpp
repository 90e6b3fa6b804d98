// Desktop application services: reachability from the network interfaces, xdg-open, SDL clipboard,
// atomic text files.
#include "engine/platform/Platform.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

#ifdef __EMSCRIPTEN__
// In the browser: its own view of the network, and a link opened in a new tab that cannot reach
// back into the game's page.
EM_JS(int, marvask_web_online, (), { return navigator.onLine ? 1 : 0; });
// The result of window.open is not looked at, so 1 means the request was made, not that a tab
// appeared.
EM_JS(int, marvask_web_open_url, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return 1;
});
#else
// POSIX leaves this declaration to the program. It is passed to posix_spawnp so that xdg-open
// inherits the environment, including the display variables it needs.
extern char** environ;
#endif

namespace engine {

namespace {
// Process-wide overrides and the private clipboard. The defaults mean online, no custom opener and
// an empty clipboard.
struct PlatformState {
    bool offline = false;
    std::function<bool(const std::string&)> urlOpener;
    std::string clipboard;
};
// A function-local static is built on first use, so the setters work however early they are
// called.
PlatformState& State() {
    static PlatformState state;
    return state;
}

#ifdef __EMSCRIPTEN__
bool AnyNetworkInterfaceUp() { return marvask_web_online() != 0; }

bool SpawnXdgOpen(const std::string& url) { return marvask_web_open_url(url.c_str()) != 0; }
#else
// Walks the address list, which has one entry per address rather than per interface, and stops at
// the first entry that qualifies.
bool AnyNetworkInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // getifaddrs reports a null address for some interfaces, and sa_family is read through
        // this pointer below.
        if (!a->ifa_addr) continue;
        // IFF_UP only says the interface was enabled; IFF_RUNNING says it is operational. An
        // Ethernet port with no cable can have the first without the second.
        bool running = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
        bool loopback = a->ifa_flags & IFF_LOOPBACK;
        int family = a->ifa_addr->sa_family;
        // Linux also lists link-layer entries for interfaces that have no IP address; the family
        // test leaves those out.
        if (running && !loopback && (family == AF_INET || family == AF_INET6)) up = true;
    }
    freeifaddrs(list);
    return up;
}

bool SpawnXdgOpen(const std::string& url) {
    // Fixed argument vector: the URL is one argument and never passes through a shell.
    std::string program = "xdg-open";
    // argv needs writable char pointers, so the const URL is copied into a local string that
    // outlives the spawn call.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns the error number directly, so any nonzero result is a
    // failure.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Debug::Log("OpenURL: xdg-open could not be started");
        return false;
    }
    // Reap the child so it does not linger as a zombie.
    std::thread([pid] {
        // waitpid blocks until xdg-open exits, so it runs on a detached thread and the caller's
        // frame goes on. The pid is captured by value because the function returns first.
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    // True means the process was started; its exit status is not passed on.
    return true;
}
#endif

// With a data folder of "/data", "saves/a.txt" becomes "/data/saves/a.txt"; an absolute path is
// used as it stands.
std::filesystem::path Resolve(const std::string& path) {
    std::filesystem::path p(path);
    if (p.is_relative()) p = std::filesystem::path(Platform::persistentDataPath()) / p;
    return p;
}
}  // namespace

NetworkReachability Platform::internetReachability() {
    if (State().offline) return NetworkReachability::NotReachable;
    // The interface check cannot tell carriers apart, so any working connection is reported as
    // local area and ReachableViaCarrierDataNetwork is not returned here.
    return AnyNetworkInterfaceUp() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                   : NetworkReachability::NotReachable;
}

void Platform::SetOffline(bool offline) {
    State().offline = offline;
}

bool Platform::IsSafeUrl(const std::string& url) {
    static const char* const kSchemes[] = {"https://", "http://", "mailto:"};
    bool schemeOk = false;
    for (const char* scheme : kSchemes)
        if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) schemeOk = true;
    if (!schemeOk) return false;
    // Read as unsigned, the bytes of UTF-8 text are 0x80 or more and pass; as signed chars they
    // would be negative and fail the < 0x20 test.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f || c == ' ') return false;
    return true;
}

bool Platform::OpenURL(const std::string& url) {
    if (!IsSafeUrl(url)) {
        Debug::Log("OpenURL refused: " + url.substr(0, 200));
        return false;
    }
    // Tested before the headless branch, so an installed opener also receives URLs in headless
    // runs.
    if (State().urlOpener) return State().urlOpener(url);
    Engine* engine = Engine::Current();
    if (engine && engine->config().headless) {
        Debug::Log("OpenURL: " + url);
        return true;
    }
    return SpawnXdgOpen(url);
}

void Platform::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    State().urlOpener = std::move(opener);
}

void Platform::SetClipboardText(const std::string& text) {
    // The private copy is kept even when a window exists, because GetClipboardText falls back to
    // it when SDL has no text to give.
    State().clipboard = text;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
}

std::string Platform::GetClipboardText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
        char* text = SDL_GetClipboardText();
        std::string result = text ? text : "";
        // SDL allocates the returned text, so it must be released with SDL_free once it has been
        // copied.
        SDL_free(text);
        if (!result.empty()) return result;
    }
    return State().clipboard;
}

std::string Platform::persistentDataPath() {
    Engine* engine = Engine::Current();
    return engine ? engine->config().dataDir.string() : std::string(".");
}

std::optional<std::string> Platform::ReadAllText(const std::string& path) {
    std::ifstream in(Resolve(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file inserts no characters, which sets failbit on `text` but not on `in`, so the
    // result is an empty string and not nullopt.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

bool Platform::WriteAllText(const std::string& path, const std::string& text) {
    std::filesystem::path target = Resolve(path);
    std::error_code ec;
    // The error_code overload keeps a failure from throwing; the result is not checked here, and
    // the outcome is decided by the write below.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::string error;
    if (AtomicFile::Write(target, text, &error)) return true;
    Debug::Log("WriteAllText: " + error);
    return false;
}

bool Platform::FileExists(const std::string& path) {
    std::error_code ec;
    // A directory gives false, and so does a failed lookup, since the error_code overload does not
    // throw.
    return std::filesystem::is_regular_file(Resolve(path), ec);
}

}  // namespace engine
