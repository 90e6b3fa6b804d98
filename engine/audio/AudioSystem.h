// AudioSystem: joins the frame loop, mixes every playing source at the end of each frame for the
// device (and for a WAV recording or a test tap), and holds the listener's pause and volume.
//
// Timing: a clip started during a frame at game time t is mixed from the end of that frame on, so
// at the frame whose time is t + d it has played d seconds; isPlaying turns false at the first
// frame whose time reaches t + length. The null device advances by each frame's unscaled time.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSource;
class WavWriter;

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The audio system added to the current engine; nullptr when there is none.
    static AudioSystem* Current();

    AudioDevice& device() { return *device_; }

    // --- listener ---
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    void SetListenerVolume(float volume);
    float listenerVolume() const { return listenerVolume_; }

    // --- capture ---
    // Writes everything mixed from now on to a 16-bit stereo WAV file; false (and `error`) when the
    // file cannot be made. The file is complete after StopRecording() or when the system goes.
    bool StartRecording(const std::filesystem::path& path, std::string* error = nullptr);
    void StopRecording();
    bool recording() const { return recorder_ != nullptr; }
    // Sees every mixed block (interleaved stereo); setting it makes the null device mix real samples.
    std::function<void(const float* stereo, int frames)> outputTap;

    // Mixes `frames` stereo frames of every playing source into `out` (overwritten) and advances them;
    // with `out` nullptr the sources only advance. Nothing moves while paused.
    void Render(float* out, int frames);
    int playingSourceCount() const { return static_cast<int>(sources_.size()); }

    void OnFrameEnd() override;

    // --- used by AudioSource ---
    void Track(AudioSource* source);
    void Untrack(AudioSource* source);
    void Report(const AudioEvent& event);
    // Room for decoding a streamed clip's block (main thread, while mixing).
    std::vector<float>& streamScratch() { return streamScratch_; }

private:
    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<WavWriter> recorder_;
    std::vector<AudioSource*> sources_;
    std::vector<float> block_;
    std::vector<float> streamScratch_;
    bool paused_ = false;
    bool rendering_ = false;
    float listenerVolume_ = 1.0f;
};

}  // namespace engine
