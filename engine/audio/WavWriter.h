// WavWriter: streams 16-bit PCM samples into a WAV file, fixing the header's sizes when closed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False (and `error`) when the file cannot be created.
    bool Open(const std::filesystem::path& path, int channels, int sampleRate, std::string* error = nullptr);
    // Interleaved floats, clamped to -1 ... 1.
    void Write(const float* samples, size_t count);
    // Completes the file; true when every byte reached it.
    bool Close();
    bool isOpen() const { return file_ != nullptr; }

    // A whole clip at once: interleaved floats to a 16-bit file.
    static bool WriteFile(const std::filesystem::path& path, const std::vector<float>& samples, int channels,
                          int sampleRate, std::string* error = nullptr);

private:
    std::FILE* file_ = nullptr;
    uint32_t dataBytes_ = 0;
    bool failed_ = false;
    std::vector<int16_t> buffer_;
};

}  // namespace engine
