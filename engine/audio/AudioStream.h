// AudioStream: a streamed clip's decoder. Music is kept as its Ogg Vorbis bytes and decoded a block
// at a time as it plays (in the mixer, at the end of each frame), instead of whole at load; each
// playing voice has a stream of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioStream {
public:
    // nullptr when the bytes are not Ogg Vorbis.
    static std::unique_ptr<AudioStream> Open(std::shared_ptr<const std::string> bytes);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // Channels of what Read makes: the file's, or its front pair when it has more.
    int channels() const;
    int sourceChannels() const;
    int rate() const;
    // Sample frames of the whole stream as its headers tell (-1 when they do not).
    int64_t frames() const;
    // Decodes the next `frames` frames into `out` (interleaved); returns how many it made: fewer at
    // the end, or where the data is damaged (damaged() turns true and the stream makes no more).
    int Read(float* out, int frames);
    bool damaged() const;
    // Moves to frame `frame` (0: the start, exactly as when opened).
    void Seek(int64_t frame);

private:
    AudioStream();
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
