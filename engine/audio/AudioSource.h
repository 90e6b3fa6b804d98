// AudioSource: plays a clip (looping or once) and any number of overlapping one-shots, scaled by its
// volume and routed through an output group of a mixer. A disabled source is silent.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSystem;

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    // nullptr: straight to the output, outside every mixer group.
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;
    bool loop = false;
    // A muted source keeps playing (and advancing) without being heard.
    bool mute = false;
    // Plays `clip` whenever the source becomes enabled and active.
    bool playOnAwake = true;
    float volume = 1.0f;  // 0 ... 1

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& t);

    // Starts `clip` from its beginning; a clip this source was playing through Play stops first.
    // Refused (logged) while the source is disabled or its object inactive.
    void Play();
    // Plays `oneShotClip` once over whatever the source is playing; several may overlap.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    // True while the clip or any one-shot is playing (also while the listener is paused).
    bool isPlaying() const;
    // Seconds into the clip started by Play (0 when it is not playing).
    float time() const;
    int playingOneShotCount() const { return static_cast<int>(oneShots_.size()); }

    void OnEnable() override;
    void OnDisable() override;
    ~AudioSource() override;

    // --- used by the audio system ---
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        int64_t position = 0;  // next frame of the clip to mix
        float volumeScale = 1.0f;
        float lastGain = -1.0f;  // gain the previous block ended at (-1: none yet)
        bool oneShot = false;
        // A streamed clip's decoder; `streamAt` is the frame it decodes next (behind `position`
        // after blocks that only advanced, with no one listening).
        std::shared_ptr<AudioStream> stream;
        int64_t streamAt = 0;
    };
    // Mixes `frames` stereo frames into `out` (adding; nullptr only advances) and reports clips that end.
    // Returns false once nothing is left playing.
    bool Render(float* out, int frames, AudioSystem& system, double startTime);
    // The gain a clip of this source is heard at right now.
    float HeardGain(float volumeScale) const;

private:
    void Report(AudioEvent::Kind kind, const Voice& voice, double time) const;
    static Voice MakeVoice(const std::shared_ptr<AudioClip>& clip, float volumeScale, bool oneShot);
    // `count` frames of a streamed voice from `position` on, into `scratch`.
    static const float* Decode(Voice& voice, int count, std::vector<float>& scratch);
    bool RenderVoice(Voice& voice, bool looping, float* out, int frames, AudioSystem& system,
                     double startTime);
    void Track();

    std::optional<Voice> main_;
    std::vector<Voice> oneShots_;
};

// The listener: no position (the game's sound is not placed in space); its static switches pause and
// scale everything that plays.
class AudioListener : public Behaviour {
public:
    // While paused, every source holds its place and nothing is heard.
    static void SetPause(bool paused);
    static bool pause();
    static void SetVolume(float volume);
    static float volume();
};

// Makes AudioSource and AudioListener readable from documents.
void RegisterAudioComponents();

}  // namespace engine
