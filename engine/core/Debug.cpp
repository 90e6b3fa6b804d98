/*
 * Sends each line to stderr and the capture sink under one mutex, so lines from several threads do
 * not mix. The shared state sits in function statics, ready at first use.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}
Debug::Sink& CurrentSink() {
    static Debug::Sink sink;
    return sink;
}
bool& Echo() {
    static bool echo = true;
    return echo;
}
}  // namespace

void Debug::Log(std::string_view line) {
    std::lock_guard lock(SinkMutex());
    if (Echo()) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    // Runs with the mutex held, so a sink must not call back into Debug.
    if (CurrentSink()) CurrentSink()(line);
}

void Debug::LogError(std::string_view line) { Log(line); }

void Debug::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    CurrentSink() = std::move(sink);
}

void Debug::SetEcho(bool echo) {
    std::lock_guard lock(SinkMutex());
    Echo() = echo;
}

}  // namespace engine
