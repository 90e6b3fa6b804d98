// A sound file (WAV or Ogg Vorbis): decoded to the mixer's rate within the length limit, or refused.
#include "engine/audio/AudioClip.h"
#include "support/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto clip = engine::AudioClip::LoadFromMemory(data, size, "fuzz", &error);
    if (!clip) {
        fuzz::Expect(!error.empty(), "a refused sound says why");
        return 0;
    }
    fuzz::Expect(clip->channels() >= 1 && clip->channels() <= 2, "a clip has one or two channels");
    fuzz::Expect(clip->length() <= engine::AudioClip::kMaxSeconds + 1, "a clip is within the length limit");
    return 0;
}
