// Ogg Vorbis decoding a block at a time through libvorbisfile.
#include "engine/audio/AudioStream.h"

#include <algorithm>

#include "engine/audio/internal/OggMemory.h"

namespace engine {

// Decodes Ogg Vorbis bytes held in memory into interleaved float frames. State owns what has to
// stay in place while the decoder is open: the shared bytes, the read position over them and the
// libvorbisfile handle that points at it. Open sets this up through Reopen, Read pulls frames
// until the request is met or the stream ends or fails, and Seek reopens or jumps.
struct AudioStream::State {
    std::shared_ptr<const std::string> bytes;
    detail::OggMemory memory;
    OggVorbis_File file{};
    bool open = false;
    bool damaged = false;
    int sourceChannels = 0;
    int rate = 0;
    int64_t frames = -1;

    bool Reopen() {
        if (open) ov_clear(&file);
        // Stays false until the open succeeds, so ov_clear never runs on a handle that was not
        // opened.
        open = false;
        memory = {reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size(), 0};
        if (!detail::OpenOggMemory(file, memory)) return false;
        open = true;
        vorbis_info* info = ov_info(&file, -1);
        sourceChannels = info ? info->channels : 0;
        rate = info ? static_cast<int>(info->rate) : 0;
        ogg_int64_t total = ov_pcm_total(&file, -1);
        frames = total >= 0 ? static_cast<int64_t>(total) : -1;
        return sourceChannels > 0;
    }
    ~State() {
        if (open) ov_clear(&file);
    }
};

AudioStream::AudioStream() : state_(std::make_unique<State>()) {}
AudioStream::~AudioStream() = default;

std::unique_ptr<AudioStream> AudioStream::Open(std::shared_ptr<const std::string> bytes) {
    if (!bytes) return nullptr;
    // The constructor is private, which std::make_unique cannot reach.
    std::unique_ptr<AudioStream> stream(new AudioStream());
    stream->state_->bytes = std::move(bytes);
    if (!stream->state_->Reopen()) return nullptr;
    return stream;
}

int AudioStream::channels() const { return std::min(state_->sourceChannels, 2); }
int AudioStream::sourceChannels() const { return state_->sourceChannels; }
int AudioStream::rate() const { return state_->rate; }
int64_t AudioStream::frames() const { return state_->frames; }
bool AudioStream::damaged() const { return state_->damaged; }

int AudioStream::Read(float* out, int frames) {
    State& s = *state_;
    const int outChannels = channels();
    int made = 0;
    while (made < frames && s.open && !s.damaged) {
        float** pcm = nullptr;
        int section = 0;
        // One call may give fewer frames than asked, so the loop asks for the rest; 0 is the end
        // of the stream.
        long got = ov_read_float(&s.file, &pcm, frames - made, &section);
        if (got == 0) break;
        if (got < 0) {
            s.damaged = true;
            break;
        }
        // libvorbisfile gives one array per channel. In stereo, frame 5 of channel 1 lands at
        // index 11; channels past the second are dropped.
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < outChannels; ++c) out[(made + i) * outChannels + c] = pcm[c][i];
        made += static_cast<int>(got);
    }
    return made;
}

void AudioStream::Seek(int64_t frame) {
    State& s = *state_;
    s.damaged = false;
    // Reopening gives exactly the samples of a first play; a seek elsewhere lands on the frame.
    if (frame <= 0 || !s.open) {
        s.damaged = !s.Reopen();
        return;
    }
    if (ov_pcm_seek(&s.file, frame) != 0) s.damaged = true;
}

}  // namespace engine
