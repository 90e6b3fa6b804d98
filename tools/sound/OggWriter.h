// Writes a mono float clip as an Ogg Vorbis file (the music loops, the spoken lines).
#pragma once

#include <filesystem>
#include <string>

#include "Synth.h"

namespace sound {

// `quality` is libvorbis' VBR quality (-0.1 ... 1); `rate` the samples' rate in Hz. False and `error`
// on failure.
bool WriteOgg(const std::filesystem::path& path, const Buffer& samples, float quality, std::string* error,
              int rate = kRate);

}  // namespace sound
