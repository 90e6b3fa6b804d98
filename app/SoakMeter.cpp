// Reads the figures of a soak run from /proc/self and the data folder.
#include "SoakMeter.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"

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

// Bytes handed out from the allocator's arenas, in blocks large enough to be mapped on their own
// (which the arenas' figure leaves out), and free but still held by the arenas.
struct Heap {
    double inUse = 0;
    double mapped = 0;
    double free = 0;
};

Heap HeapMegabytes() {
    Heap heap;
#if defined(__GLIBC__)
    struct mallinfo2 info = mallinfo2();
    heap.inUse = static_cast<double>(info.uordblks) / (1024.0 * 1024.0);
    heap.mapped = static_cast<double>(info.hblkhd) / (1024.0 * 1024.0);
    heap.free = static_cast<double>(info.fordblks) / (1024.0 * 1024.0);
#endif
    return heap;
}

int Objects(const engine::GameObject* g) {
    int count = 1;
    for (const auto& child : g->children()) count += Objects(child.get());
    return count;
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
    int objects = 0;
    for (const engine::GameObject* root : engine::detail::AllRootObjects()) objects += Objects(root);
    Heap heap = HeapMegabytes();
    std::printf("soak: minute %d: resident %.1f MB (heap in use %.1f MB, mapped blocks %.1f MB, free in the heap "
                "%.1f MB), open files %d, store %.1f KB, objects %d, textures %d\n",
                minute, static_cast<double>(ResidentKilobytes()) / 1024.0, heap.inUse, heap.mapped, heap.free,
                OpenFiles(),
                static_cast<double>(StoreBytes(dataDir_)) / 1024.0, objects, engine::Texture::LiveCount());
    std::fflush(stdout);
}

}  // namespace app
