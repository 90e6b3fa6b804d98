// AudioSource playback and mixing, AudioListener's switches and the audio component registration.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

// Turns play requests into voices and mixes them into the audio system's block. Play and
// PlayOneShot build a Voice and Track the source; from then on the system calls Render for each
// block it mixes. Render sends the main voice and the one-shots through RenderVoice, which adds
// their samples and moves their positions on. Voices that run out are dropped, and when none is
// left Render returns false and the system forgets the source. Starts, stops and ends go to the
// device as events through Report.
void AudioSource::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, clip);
    MARVASK_FIELD(v, outputAudioMixerGroup);
    MARVASK_FIELD(v, loop);
    MARVASK_FIELD(v, mute);
    MARVASK_FIELD(v, playOnAwake);
    MARVASK_FIELD(v, volume);
}

void AudioSource::Methods(MethodTable& t) {
    t.Add("Play", &AudioSource::Play);
    t.Add("Stop", &AudioSource::Stop);
}

AudioSource::~AudioSource() {
    // The system keeps a plain pointer to this source, so it has to be taken back here or the next
    // block would call into a destroyed object.
    if (AudioSystem* system = AudioSystem::Current()) system->Untrack(this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

static double Now() {
    return Engine::Current() ? Time::timeAsDouble() : 0.0;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::Log("Can not play a disabled audio source (" + (gameObject() ? gameObject()->name : name) +
                   ")");
        return;
    }
    // The old clip ends before `clip` is checked, so Play with no clip set still stops what Play
    // started earlier. One-shots go on.
    if (main_) {
        Report(AudioEvent::Kind::Stop, *main_, Now());
        main_.reset();
    }
    if (!clip) return;
    main_ = MakeVoice(clip, 1.0f, false);
    Report(AudioEvent::Kind::Start, *main_, Now());
    Track();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Debug::Log("Can not play a disabled audio source (" + (gameObject() ? gameObject()->name : name) +
                   ")");
        return;
    }
    if (!oneShotClip) return;
    // A negative scale becomes 0, since a negative `lastGain` means "none yet" in RenderVoice.
    // There is no upper limit: 1.5 on a source of volume 0.5 is heard at 0.75.
    oneShots_.push_back(MakeVoice(oneShotClip, std::max(0.0f, volumeScale), true));
    Report(AudioEvent::Kind::OneShot, oneShots_.back(), Now());
    Track();
}

void AudioSource::Stop() {
    // Read once, so all the Stop events carry the same time.
    double now = Now();
    if (main_) Report(AudioEvent::Kind::Stop, *main_, now);
    for (const Voice& v : oneShots_) Report(AudioEvent::Kind::Stop, v, now);
    main_.reset();
    oneShots_.clear();
    if (AudioSystem* system = AudioSystem::Current()) system->Untrack(this);
}

bool AudioSource::isPlaying() const {
    return main_.has_value() || !oneShots_.empty();
}

// Counts mixed frames, so it moves a block at a time. A looping clip that ended exactly with a
// block shows its full length until the next block wraps it to 0.
float AudioSource::time() const {
    return main_ ? static_cast<float>(main_->position) / kAudioSampleRate : 0.0f;
}

void AudioSource::Track() {
    if (AudioSystem* system = AudioSystem::Current()) system->Track(this);
}

// The factors multiply: volume 0.5, scale 0.8, group gain 0.5 and listener volume 0.5 give 0.1.
// RenderVoice asks again for each block, so a change also reaches voices already playing.
float AudioSource::HeardGain(float volumeScale) const {
    if (mute) return 0.0f;
    float gain = std::clamp(volume, 0.0f, 1.0f) * volumeScale;
    if (outputAudioMixerGroup && outputAudioMixerGroup->audioMixer())
        gain *= outputAudioMixerGroup->audioMixer()->GainOf(outputAudioMixerGroup.get());
    if (AudioSystem* system = AudioSystem::Current()) gain *= system->listenerVolume();
    return gain;
}

AudioSource::Voice AudioSource::MakeVoice(const std::shared_ptr<AudioClip>& clip, float volumeScale, bool oneShot) {
    // Filled by position, so the order must match Voice's fields; the -1 marks that no block has
    // been mixed yet.
    Voice voice{clip, 0, volumeScale, -1.0f, oneShot, nullptr, 0};
    if (clip->streamed()) voice.stream = clip->NewStream();
    return voice;
}

const float* AudioSource::Decode(Voice& voice, int count, std::vector<float>& scratch) {
    const int channels = voice.clip->channels();
    // Zeroed first, so whatever Read does not fill is silence. The buffer is shared by all sources
    // and holds good until the next Decode.
    scratch.assign(static_cast<size_t>(count) * static_cast<size_t>(channels), 0.0f);
    AudioStream* stream = voice.stream.get();
    // Damage is checked before seeking because Seek clears the flag, and the error would then be
    // logged again.
    if (!stream || stream->damaged()) return scratch.data();
    // The two differ after a loop wrapped to 0 or after blocks that advanced without decoding; in
    // a steady run no seek is needed.
    if (voice.streamAt != voice.position) stream->Seek(voice.position);
    int made = stream->Read(scratch.data(), count);
    voice.streamAt = voice.position + made;
    // What cannot be decoded plays as silence, said once.
    if (made < count && stream->damaged())
        Debug::LogError("Audio: " + voice.clip->name() + ": the Ogg Vorbis data is damaged; the rest plays as silence");
    return scratch.data();
}

void AudioSource::Report(AudioEvent::Kind kind, const Voice& voice, double time) const {
    AudioSystem* system = AudioSystem::Current();
    if (!system) return;
    AudioEvent event;
    event.kind = kind;
    event.time = time;
    event.clip = voice.clip ? voice.clip->name() : "";
    event.source = gameObject() ? gameObject()->name : name;
    event.group = outputAudioMixerGroup ? outputAudioMixerGroup->name() : "";
    event.gain = HeardGain(voice.volumeScale);
    // Render never loops a one-shot, whatever the source's `loop` says.
    event.loop = !voice.oneShot && loop;
    system->Report(event);
}

// Works in stretches that end at the block's or the clip's end. With 1000 samples, position 900
// and a block of 512, a looping voice mixes 100 frames, wraps, mixes 412 and stands at 412; a
// voice that does not loop mixes 100, reports its End 100 frames after `startTime` and returns
// false.
bool AudioSource::RenderVoice(Voice& voice, bool looping, float* out, int frames, AudioSystem& system,
                              double startTime) {
    const AudioClip& c = *voice.clip;
    const int64_t length = c.samples();
    // The gain glides from the last block's value to the current one, so volume changes do not click.
    float target = HeardGain(voice.volumeScale);
    float from = voice.lastGain < 0 ? target : voice.lastGain;
    voice.lastGain = target;
    // Needs `frames` above 0, which AudioSystem::Render checks. From 0 to 1 over 4 frames the
    // gains are 0.25, 0.5, 0.75 and 1.
    const float step = (target - from) / static_cast<float>(frames);
    const float* data = c.data().data();
    int done = 0;
    // Without the length check an empty looping clip would wrap forever and never fill the block.
    while (done < frames && length > 0) {
        if (voice.position >= length) {
            if (!looping) break;
            voice.position = 0;
        }
        int count = static_cast<int>(std::min<int64_t>(frames - done, length - voice.position));
        // A voice silent through the whole block skips decoding and mixing but still advances
        // below, so it is in the right place when heard again.
        if (out && (from > 0 || target > 0)) {
            float* o = out + 2 * done;
            // Taken from `done`, so the glide runs on across a loop's wrap instead of starting
            // over.
            float g = from + step * static_cast<float>(done + 1);
            // A streamed clip decodes just this stretch; a decoded one reads its samples in place.
            const float* samples = c.streamed() ? Decode(voice, count, system.streamScratch())
                                                : data + voice.position * c.channels();
            if (c.channels() == 1) {
                const float* s = samples;
                for (int i = 0; i < count; ++i, g += step) {
                    float x = s[i] * g;
                    o[2 * i] += x;
                    o[2 * i + 1] += x;
                }
            } else {
                const float* s = samples;
                for (int i = 0; i < count; ++i, g += step) {
                    o[2 * i] += s[2 * i] * g;
                    o[2 * i + 1] += s[2 * i + 1] * g;
                }
            }
        }
        voice.position += count;
        done += count;
    }
    if (voice.position >= length && !looping) {
        Report(AudioEvent::Kind::End, voice, startTime + static_cast<double>(done) / kAudioSampleRate);
        return false;
    }
    return true;
}

bool AudioSource::Render(float* out, int frames, AudioSystem& system, double startTime) {
    // `loop` is read for each block, so switching it off lets the current pass play to its end.
    if (main_ && !RenderVoice(*main_, loop, out, frames, system, startTime)) main_.reset();
    // The mixing happens inside the predicate, which runs once per one-shot; those that ended are
    // removed.
    std::erase_if(oneShots_,
                  [&](Voice& v) { return !RenderVoice(v, false, out, frames, system, startTime); });
    return isPlaying();
}

// --- AudioListener ---

void AudioListener::SetPause(bool paused) {
    if (AudioSystem* system = AudioSystem::Current()) system->SetPaused(paused);
}

bool AudioListener::pause() {
    AudioSystem* system = AudioSystem::Current();
    return system && system->paused();
}

// With no current system the value is dropped, not kept for a later one.
void AudioListener::SetVolume(float value) {
    if (AudioSystem* system = AudioSystem::Current()) system->SetListenerVolume(value);
}

float AudioListener::volume() {
    AudioSystem* system = AudioSystem::Current();
    return system ? system->listenerVolume() : 1.0f;
}

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>();
    ComponentRegistry::Register<AudioListener>();
}

}  // namespace engine
