// The output the audio system mixes for: a sound card (sdl/) or the silent device of headless runs (null/).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// What a source did, with the game time it happened at; the null device keeps a list of these.
struct AudioEvent {
    enum class Kind {
        Start,    // Play() started the source's clip
        OneShot,  // PlayOneShot() started an overlapping clip
        Stop,     // Stop(), a restart, or disabling the source cut a clip short
        End,      // a clip played to its end
    };
    Kind kind = Kind::Start;
    double time = 0;
    std::string clip;
    std::string source;  // the name of the source's object
    std::string group;   // the output group's name ("" when the source bypasses the mixer)
    // The clip's loudness as heard at that moment: volume, mute, groups and listener together (0 is silent).
    float gain = 0;
    bool loop = false;
};

const char* ToString(AudioEvent::Kind kind);

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string_view name() const = 0;
    // Stereo frames the system should mix at the end of a frame that lasted `frameSeconds`.
    virtual int FramesWanted(float frameSeconds) = 0;
    // True when the device plays what is mixed; false when the system may only advance its sources.
    virtual bool wantsSamples() const = 0;
    // Mixed sound: interleaved stereo floats, `frames` frames at kAudioSampleRate.
    virtual void Submit(const float* stereo, int frames) = 0;
    virtual void OnEvent(const AudioEvent& /*event*/) {}
};

enum class AudioOutput {
    Silent,    // the null device (headless runs, tests)
    Speakers,  // SDL audio; falls back to the null device when no output can be opened
};

// Opens the device for a run; never nullptr.
std::unique_ptr<AudioDevice> OpenAudioDevice(AudioOutput output);

}  // namespace engine
