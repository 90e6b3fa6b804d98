// What the voice generator speaks: the terms listed in content/voice/Voice.json, in every language
// it names, with their texts from the game's terms files (content/loc/ and every content/*/loc/).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace voice {

struct VoiceLanguage {
    std::string name;   // as the terms files name it ("Korean")
    std::string voice;  // espeak-ng's voice for it ("ko")
};

struct VoiceCatalog {
    std::vector<VoiceLanguage> languages;
    std::vector<std::string> terms;
    // term -> language -> text, every terms file merged in the order the game reads them.
    std::map<std::string, std::map<std::string, std::string>> texts;
};

// False and `error` naming the file when a file is missing or of the wrong shape.
bool ReadCatalog(const std::filesystem::path& content, VoiceCatalog& catalog, std::string* error);

// The text espeak-ng is given: line breaks become spaces, runs of spaces one space.
std::string SpokenText(const std::string& text);

}  // namespace voice
