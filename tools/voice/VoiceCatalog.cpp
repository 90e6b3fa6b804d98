// Reading Voice.json and the terms files for the voice generator.
#include "VoiceCatalog.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

namespace voice {

namespace {

// Collects the languages, terms and texts for the voice generator and tidies a text for speaking.
// ReadCatalog takes languages and terms from the voice list, then merges the terms files into one
// map, where a later file overwrites an earlier one. ReadJson parses without exceptions and
// accepts only an object, which the value() calls made on its result rely on.
bool ReadJson(const std::filesystem::path& path, nlohmann::json& out, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = path.string() + ": cannot be read";
        return false;
    }
    out = nlohmann::json::parse(in, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        if (error) *error = path.string() + ": not a JSON object";
        return false;
    }
    return true;
}

}  // namespace

// Entries are appended, so pass an empty catalog. After a failure it may be partly filled.
bool ReadCatalog(const std::filesystem::path& content, VoiceCatalog& catalog, std::string* error) {
    nlohmann::json list;
    const std::filesystem::path listFile = content / "voice" / "Voice.json";
    if (!ReadJson(listFile, list, error)) return false;
    // value() returns a copy, and binding it to a const reference keeps that copy alive to the end
    // of the function.
    const nlohmann::json& voices = list.value("voices", nlohmann::json::object());
    const nlohmann::json& terms = list.value("terms", nlohmann::json::array());
    if (!voices.is_object() || !terms.is_array() || voices.empty()) {
        if (error) *error = listFile.string() + ": needs \"voices\" {language: espeak voice} and \"terms\" [...]";
        return false;
    }
    for (const auto& [name, voice] : voices.items())
        if (voice.is_string()) catalog.languages.push_back({name, voice.get<std::string>()});
    for (const auto& term : terms)
        if (term.is_string()) catalog.terms.push_back(term.get<std::string>());

    // This file must exist, whereas the subfolders' files join only where they are found.
    std::vector<std::filesystem::path> files = {content / "loc" / "Terms.json"};
    std::vector<std::filesystem::path> sets;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(content, ec))
        if (entry.is_directory() && std::filesystem::exists(entry.path() / "loc" / "Terms.json"))
            sets.push_back(entry.path() / "loc" / "Terms.json");
    // Directory order is unspecified; sorting fixes which file wins. If folders a and b both give
    // a term in one language, b's text stays.
    std::sort(sets.begin(), sets.end());
    files.insert(files.end(), sets.begin(), sets.end());
    for (const auto& file : files) {
        nlohmann::json table;
        if (!ReadJson(file, table, error)) return false;
        const nlohmann::json& entries = table.value("terms", nlohmann::json::object());
        // A file whose terms are not an object is passed over, while one that is no JSON object
        // ends the whole read.
        if (!entries.is_object()) continue;
        for (const auto& [term, byLanguage] : entries.items()) {
            if (!byLanguage.is_object()) continue;
            for (const auto& [language, text] : byLanguage.items())
                if (text.is_string()) catalog.texts[term][language] = text.get<std::string>();
        }
    }
    return true;
}

std::string SpokenText(const std::string& text) {
    std::string out;
    for (char c : text) {
        char put = c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
        // Drops a space at the start or after another space, so at most one can remain at the end:
        // " a\n\tb " becomes "a b". Text made only of blanks comes out empty.
        if (put == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(put);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace voice
