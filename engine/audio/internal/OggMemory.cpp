// libvorbisfile's read, seek and tell over a block of memory.
#include "engine/audio/internal/OggMemory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine::detail {

namespace {

// Lets libvorbisfile treat a block of memory as a file: OpenOggMemory hands it these callbacks,
// which share the position kept in OggMemory.
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
    auto* r = static_cast<OggMemory*>(source);
    size_t want = size * count;
    // The subtraction relies on position never passing size, which SeekMemory keeps true. At the
    // end this gives 0, read as end of file.
    size_t n = std::min(want, r->size - r->position);
    std::memcpy(out, r->data + r->position, n);
    r->position += n;
    return size ? n / size : 0;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<OggMemory*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->position)
                                            : static_cast<ogg_int64_t>(r->size);
    ogg_int64_t target = base + offset;
    // The end itself is allowed, as libvorbisfile seeks there to find the stream's length.
    if (target < 0 || target > static_cast<ogg_int64_t>(r->size)) return -1;
    r->position = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<OggMemory*>(source)->position);
}

}  // namespace

bool OpenOggMemory(OggVorbis_File& file, OggMemory& memory) {
    // No close callback, so ov_clear leaves the bytes to their owner.
    ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    return ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) == 0;
}

}  // namespace engine::detail
