// The WAV file writer used for recordings and by the sound generator.
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
// Writes a 16-bit PCM WAV file in one pass, without knowing its length beforehand. Open writes a
// 44-byte header with both size fields left at 0, Write converts and appends samples while
// counting their bytes, and Close goes back to fill in the sizes. A failed write is remembered in
// `failed_` and told by Close, so callers must check that result.
void PutU32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void PutU16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
}  // namespace

bool WavWriter::Open(const std::filesystem::path& path, int channels, int sampleRate, std::string* error) {
    // Finishes a file still open from an earlier use before its handle is replaced.
    Close();
    file_ = std::fopen(path.string().c_str(), "wb");
    if (!file_) {
        if (error) *error = path.string() + ": cannot create the file (" + std::strerror(errno) + ")";
        return false;
    }
    unsigned char header[44] = {};
    std::memcpy(header, "RIFF", 4);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    PutU32(header + 16, 16);
    PutU16(header + 20, 1);  // PCM
    PutU16(header + 22, static_cast<uint16_t>(channels));
    PutU32(header + 24, static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
    PutU32(header + 28, static_cast<uint32_t>(sampleRate * channels * 2));
    PutU16(header + 32, static_cast<uint16_t>(channels * 2));
    PutU16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    dataBytes_ = 0;
    failed_ = std::fwrite(header, 1, sizeof header, file_) != sizeof header;
    return true;
}

void WavWriter::Write(const float* samples, size_t count) {
    if (!file_) return;
    buffer_.resize(count);
    // Scaling by 32767 keeps both ends within 16 bits; 0.5 becomes 16383.5 and rounds to 16384.
    for (size_t i = 0; i < count; ++i)
        buffer_[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    // Little-endian machines only (the game's targets); the header is written byte by byte.
    if (std::fwrite(buffer_.data(), sizeof(int16_t), count, file_) != count) failed_ = true;
    dataBytes_ += static_cast<uint32_t>(count * sizeof(int16_t));
}

bool WavWriter::Close() {
    // A second Close changes nothing and gives the same answer.
    if (!file_) return !failed_;
    unsigned char size[4];
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 header bytes plus the data.
    PutU32(size, 36 + dataBytes_);
    failed_ |= std::fseek(file_, 4, SEEK_SET) != 0 || std::fwrite(size, 1, 4, file_) != 4;
    PutU32(size, dataBytes_);
    failed_ |= std::fseek(file_, 40, SEEK_SET) != 0 || std::fwrite(size, 1, 4, file_) != 4;
    // `|=` evaluates its right side even after a failure, so the file is closed in any case.
    failed_ |= std::fclose(file_) != 0;
    file_ = nullptr;
    return !failed_;
}

bool WavWriter::WriteFile(const std::filesystem::path& path, const std::vector<float>& samples, int channels,
                          int sampleRate, std::string* error) {
    WavWriter writer;
    if (!writer.Open(path, channels, sampleRate, error)) return false;
    writer.Write(samples.data(), samples.size());
    if (!writer.Close()) {
        if (error) *error = path.string() + ": the file could not be written completely";
        return false;
    }
    return true;
}

}  // namespace engine
