// Plain diagnostic lines for developers: written to stderr and to an optional capture sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Debug {
public:
    using Sink = std::function<void(std::string_view)>;

    // Writes one line (no levels, no prefixes).
    static void Log(std::string_view line);
    // Writes a line that reports broken content or a failed operation; same channel as Log.
    static void LogError(std::string_view line);

    // Replaces the capture sink (tests); an empty sink restores stderr only.
    static void SetSink(Sink sink);
    // When false, lines go only to the sink (keeps test output quiet).
    static void SetEcho(bool echo);
};

}  // namespace engine
