// espeak-ng as a child process (fork and execvp with an argument list) and a small WAV reader.
#include "SpeechRunner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace voice {

namespace {

// Has a child process speak a text into a scratch WAV file and decodes that file into mono float
// samples. Speak deletes any old scratch file before it calls Run, so that ReadWav cannot take
// earlier speech for the new one. ReadWav walks through the file's chunks with Le32 and Le16,
// which build numbers from single bytes, lowest first, and so depend on neither the machine's byte
// order nor alignment. Failures return false, with the reason in error if the caller passed one.
uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Runs the program with these arguments and waits; its exit code, or -1 when it could not start.
int Run(const std::vector<std::string>& arguments) {
    // The pointers lead into the strings of arguments, which stay alive until the call returns.
    // execvp needs the closing null to find the end of the list.
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips the exit handlers and the output buffers
        // copied from the parent, which would otherwise be flushed twice. Speak reads 127 as a
        // program that could not be started.
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) < 0) return -1;
    // A child ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool ReadWav(const std::filesystem::path& path, Speech& speech, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto fail = [&](const std::string& why) {
        if (error) *error = path.string() + ": " + why;
        return false;
    };
    // A file that cannot be opened yields no bytes and fails here too.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a WAV file");
    int channels = 0, bits = 0;
    // Starting from zero lets the data branch notice that no usable format chunk came before it.
    speech.rate = 0;
    speech.samples.clear();
    // Each chunk starts with a four-byte name and a four-byte size, so fewer than 8 remaining
    // bytes cannot hold another.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        size_t size = Le32(chunk + 4);
        size_t body = at + 8;
        // A streamed file may leave the data size open; the rest of the file is then the data.
        size_t available = bytes.size() - body;
        if (size > available) size = available;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (Le16(bytes.data() + body) != 1) return fail("not PCM");
            channels = Le16(bytes.data() + body + 2);
            speech.rate = static_cast<int>(Le32(bytes.data() + body + 4));
            bits = Le16(bytes.data() + body + 14);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (channels <= 0 || bits != 16 || speech.rate <= 0) return fail("not 16-bit PCM");
            // One frame is one 16-bit sample per channel. The division drops an incomplete last
            // frame: 7 bytes of stereo give one frame.
            size_t frames = size / (2 * static_cast<size_t>(channels));
            speech.samples.resize(frames);
            for (size_t f = 0; f < frames; ++f) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const unsigned char* p = bytes.data() + body + (f * static_cast<size_t>(channels) + c) * 2;
                    // The cast restores the sign, and the division maps -32768 to -1 and 16384 to
                    // 0.5. Averaging the channels afterwards keeps the result within that range.
                    sum += static_cast<float>(static_cast<int16_t>(Le16(p))) / 32768.0f;
                }
                speech.samples[f] = sum / static_cast<float>(channels);
            }
            // Reading stops at the first data chunk. An empty one also counts as success, so the
            // caller has to check for samples.
            return true;
        }
        // Chunks are padded to an even length: one with its body at 20 and size 5 is followed by
        // the next at 26.
        at = body + size + (size & 1);
    }
    return fail("no sound data");
}

bool Speak(const SpeechSettings& settings, const std::string& voiceName, const std::string& text,
           const std::filesystem::path& scratch, Speech& speech, std::string* error) {
    std::error_code ec;
    std::filesystem::remove(scratch, ec);
    // "--" ends the options: a text that begins with "-" is still spoken, not read as a flag.
    int code = Run({settings.program, "-v", voiceName, "-s", std::to_string(settings.wordsPerMinute), "-p",
                    std::to_string(settings.pitch), "-w", scratch.string(), "--", text});
    if (code != 0) {
        if (error)
            *error = code == 127 || code < 0 ? settings.program + " could not be started (apt-get install espeak-ng)"
                                             : settings.program + " failed with exit code " + std::to_string(code);
        return false;
    }
    if (!ReadWav(scratch, speech, error)) return false;
    std::filesystem::remove(scratch, ec);
    if (speech.samples.empty()) {
        if (error) *error = "espeak-ng spoke nothing for \"" + text + "\"";
        return false;
    }
    return true;
}

}  // namespace voice
