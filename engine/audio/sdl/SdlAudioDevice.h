// The sound card through SDL audio: each frame tops up SDL's queue to a short lead of mixed sound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
public:
    // Opens the default output (SDL_AUDIODRIVER=dummy works without a sound card); nullptr and `error`
    // when SDL has no audio output.
    static std::unique_ptr<SdlAudioDevice> Open(std::string* error = nullptr);
    ~SdlAudioDevice() override;

    std::string_view name() const override { return "sdl"; }
    int FramesWanted(float frameSeconds) override;
    bool wantsSamples() const override { return true; }
    void Submit(const float* stereo, int frames) override;

    // Sound kept queued ahead of the speakers, in frames (about 70 ms).
    static constexpr int kLeadFrames = 3072;

private:
    explicit SdlAudioDevice(uint32_t device) : device_(device) {}
    uint32_t device_;
};

}  // namespace engine
