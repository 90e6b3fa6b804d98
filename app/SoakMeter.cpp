// Reads the figures of a soak run from /proc/self and the data folder.
#include "SoakMeter.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/Time.h"

namespace app {

namespace {

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

int OpenFiles() {
    std::error_code ec;
    int count = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        ++count;
    return count - 1;  // the listing's own handle
}

uintmax_t StoreBytes(const std::filesystem::path& dataDir) {
    uintmax_t total = 0;
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal"}) {
        std::error_code ec;
        uintmax_t size = std::filesystem::file_size(dataDir / name, ec);
        if (!ec) total += size;
    }
    return total;
}

}  // namespace

void SoakMeter::OnFrameEnd() {
    int minute = static_cast<int>(engine::Time::unscaledTime() / 60.0f);
    if (minute <= minutes_) return;
    minutes_ = minute;
    std::printf("soak: minute %d: resident %.1f MB, open files %d, store %.1f KB\n", minute,
                static_cast<double>(ResidentKilobytes()) / 1024.0, OpenFiles(),
                static_cast<double>(StoreBytes(dataDir_)) / 1024.0);
    std::fflush(stdout);
}

}  // namespace app
