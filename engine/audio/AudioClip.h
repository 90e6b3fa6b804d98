// AudioClip: a sound held in memory as float samples at the mixer's rate, loaded from a WAV or
// Ogg Vorbis file or made in code; or, streamed, a long Ogg Vorbis file kept as its bytes and
// decoded while it plays (music).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Every clip is converted to this rate when it is made, so the mixer never resamples.
inline constexpr int kAudioSampleRate = 44100;
// Ogg Vorbis files at least this long stream when loaded with AudioLoad::StreamLong.
inline constexpr int kStreamMinimumSeconds = 8;

class AudioStream;

enum class AudioLoad {
    Decoded,     // every sample decoded at load
    StreamLong,  // long Ogg Vorbis at the mixer rate streams; everything else is decoded
};

class AudioClip {
public:
    // The longest clip and the largest sound file read: longer ones are refused, not decoded whole.
    static constexpr int kMaxSeconds = 600;
    static constexpr size_t kMaxFileBytes = 64u << 20;

    // Reads a .wav or .ogg file (told apart by its first bytes). nullptr and a message naming the file
    // in `error` when it is missing or not a sound the loader understands.
    static std::shared_ptr<AudioClip> LoadFromFile(const std::filesystem::path& path,
                                                   std::string* error = nullptr,
                                                   AudioLoad load = AudioLoad::Decoded);
    // The same from bytes in memory; `name` becomes the clip's name.
    static std::shared_ptr<AudioClip> LoadFromMemory(const void* data, size_t size, std::string name,
                                                     std::string* error = nullptr);
    // A clip from interleaved float samples (1 or 2 channels) at `frequency` Hz; resampled when needed.
    // nullptr when the arguments make no clip (no channels, bad rate).
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency = kAudioSampleRate);

    const std::string& name() const { return name_; }
    // Seconds.
    float length() const { return static_cast<float>(samples_) / kAudioSampleRate; }
    // Sample frames (one value per channel each).
    int samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return kAudioSampleRate; }
    // Interleaved samples, samples() * channels() values (none for a streamed clip).
    const std::vector<float>& data() const { return data_; }

    bool streamed() const { return encoded_ != nullptr; }
    // A decoder at a streamed clip's start (nullptr for a decoded clip).
    std::unique_ptr<AudioStream> NewStream() const;
    // Decodes a streamed clip through once without keeping it: false, and a message naming the file in
    // `error`, where the data is damaged. True for a decoded clip.
    bool VerifyStream(std::string* error = nullptr) const;

private:
    AudioClip(std::string name, std::vector<float> data, int channels);

    std::string name_;
    std::vector<float> data_;
    std::shared_ptr<const std::string> encoded_;  // a streamed clip's file
    std::string label_;  // a streamed clip's file name, for messages
    int channels_ = 1;
    int samples_ = 0;
};

}  // namespace engine
