// Writes a mono float clip as an Ogg Vorbis file (the music loops).
#pragma once

#include <filesystem>
#include <string>

#include "Synth.h"

namespace sound {

// `quality` is libvorbis' VBR quality (-0.1 ... 1). False and `error` on failure.
bool WriteOgg(const std::filesystem::path& path, const Buffer& samples, float quality, std::string* error);

}  // namespace sound
