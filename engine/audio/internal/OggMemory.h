// Ogg Vorbis read from bytes in memory through libvorbisfile's callbacks (clips and streams).
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstddef>

namespace engine::detail {

struct OggMemory {
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};

// Opens `file` over `memory`, which must stay put while the file is open; false (nothing to clear)
// when the bytes are not Ogg Vorbis.
bool OpenOggMemory(OggVorbis_File& file, OggMemory& memory);

}  // namespace engine::detail
