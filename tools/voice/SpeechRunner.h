// Speaks a text with Debian's espeak-ng into a WAV file and reads it back as mono float samples.
// espeak-ng is started with an argument list, never through a shell, so a term's text is only text.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace voice {

struct Speech {
    std::vector<float> samples;  // mono, -1 ... 1
    int rate = 0;                // Hz
};

struct SpeechSettings {
    std::string program = "espeak-ng";
    int wordsPerMinute = 140;  // a little slower than espeak's 175, for small children
    int pitch = 60;            // 0 ... 99; espeak's default is 50
};

// Speaks `text` with the espeak-ng voice `voiceName` ("ko", "en-us") through `scratch` (a WAV file
// path). False and `error` when espeak-ng cannot be run, fails, or writes no sound.
bool Speak(const SpeechSettings& settings, const std::string& voiceName, const std::string& text,
           const std::filesystem::path& scratch, Speech& speech, std::string* error);

// Reads a 16-bit PCM WAV file (the kind espeak-ng writes); several channels are mixed to one.
bool ReadWav(const std::filesystem::path& path, Speech& speech, std::string* error);

}  // namespace voice
