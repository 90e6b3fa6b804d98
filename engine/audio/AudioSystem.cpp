// The audio system's frame work: how many frames to mix, mixing every source, the output limiter,
// recording, and choosing the device.
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/WavWriter.h"
#include "engine/audio/null/NullAudioDevice.h"
#include "engine/audio/sdl/SdlAudioDevice.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace engine {

// Runs the mixing once per frame and hands the result on. AudioSources enter themselves with
// Track; OnFrameEnd asks the device how many frames it wants, Render adds up the tracked sources
// and limits the sum, and the block goes to the device, the recorder and the tap. If none of these
// needs samples, the sources just advance. Sources that finish during a block leave the list after
// it.
const char* ToString(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Start:
            return "start";
        case AudioEvent::Kind::OneShot:
            return "one-shot";
        case AudioEvent::Kind::Stop:
            return "stop";
        case AudioEvent::Kind::End:
            return "end";
    }
    return "?";
}

std::unique_ptr<AudioDevice> OpenAudioDevice(AudioOutput output) {
    if (output == AudioOutput::Speakers) {
        std::string error;
        if (auto device = SdlAudioDevice::Open(&error)) return device;
        Debug::Log("Audio: " + error + "; playing silently");
    }
    return std::make_unique<NullAudioDevice>();
}

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
    // `device_` is never null after this, so the rest of the class uses it unchecked.
    if (!device_) device_ = std::make_unique<NullAudioDevice>();
}

AudioSystem::~AudioSystem() {
    StopRecording();
    // Keeps the engine's list from holding a pointer to a destroyed system.
    if (Engine* engine = Engine::Current()) engine->RemoveSystem(this);
}

AudioSystem* AudioSystem::Current() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    for (EngineSystem* system : engine->systems())
        if (auto* audio = dynamic_cast<AudioSystem*>(system)) return audio;
    return nullptr;
}

void AudioSystem::SetListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioSystem::StartRecording(const std::filesystem::path& path, std::string* error) {
    auto writer = std::make_unique<WavWriter>();
    // Opened apart from `recorder_`, so a failure leaves a running recording going. On success the
    // old writer is closed by its destructor.
    if (!writer->Open(path, 2, kAudioSampleRate, error)) return false;
    recorder_ = std::move(writer);
    return true;
}

void AudioSystem::StopRecording() {
    if (!recorder_) return;
    if (!recorder_->Close()) Debug::LogError("Audio: the recording could not be written completely");
    recorder_.reset();
}

void AudioSystem::Track(AudioSource* source) {
    // A source listed twice would be mixed twice per block and run at double speed.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Untrack(AudioSource* source) {
    auto it = std::find(sources_.begin(), sources_.end(), source);
    if (it == sources_.end()) return;
    // Erasing now would shift the entries Render is walking over.
    if (rendering_)
        *it = nullptr;  // compacted after the block
    else
        sources_.erase(it);
}

void AudioSystem::Report(const AudioEvent& event) {
    device_->OnEvent(event);
}

namespace {
// Keeps loud moments under full scale: untouched up to 0.9, then bent smoothly towards 1.
void Limit(float* samples, size_t count) {
    constexpr float knee = 0.9f;
    constexpr float ceiling = 0.99997f;  // the largest 16-bit sample
    for (size_t i = 0; i < count; ++i) {
        float x = samples[i];
        float a = std::fabs(x);
        if (a <= knee) continue;
        // Starts with slope 1 at the knee, so there is no kink. A peak of 1.0 gives `over` 1 and
        // comes out at 0.95; 1.9 gives 10 and comes out near 0.991. The sign is put back by
        // copysign.
        float over = (a - knee) / (1.0f - knee);
        samples[i] = std::copysign(std::min(ceiling, knee + (1.0f - knee) * over / (1.0f + over)), x);
    }
}
}  // namespace

void AudioSystem::Render(float* out, int frames) {
    if (frames <= 0) return;
    // Cleared before the pause check, so a paused system delivers silence, not the last block
    // again.
    if (out) std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    if (paused_) return;
    double start = Engine::Current() ? Time::timeAsDouble() : 0.0;
    rendering_ = true;
    // Walked by index with the size read anew, so the walk stays valid if the list grows
    // meanwhile.
    for (size_t i = 0; i < sources_.size(); ++i) {
        AudioSource* source = sources_[i];
        if (source && !source->Render(out, frames, *this, start)) sources_[i] = nullptr;
    }
    rendering_ = false;
    std::erase(sources_, nullptr);
    if (out) Limit(out, 2 * static_cast<size_t>(frames));
}

void AudioSystem::OnFrameEnd() {
    float seconds = Engine::Current() ? Time::unscaledDeltaTime() : 0.0f;
    int frames = device_->FramesWanted(seconds);
    if (frames <= 0) return;
    if (!device_->wantsSamples() && !recorder_ && !outputTap) {
        Render(nullptr, frames);
        return;
    }
    block_.resize(2 * static_cast<size_t>(frames));
    Render(block_.data(), frames);
    if (device_->wantsSamples()) device_->Submit(block_.data(), frames);
    // The recorder counts single samples, the device and the tap count stereo frames: 480 frames
    // are 960 samples.
    if (recorder_) recorder_->Write(block_.data(), block_.size());
    if (outputTap) outputTap(block_.data(), frames);
}

}  // namespace engine
