// The shipped terms read straight from their tables, for tests that check what is on screen.
#pragma once

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace termtest {

inline const std::filesystem::path kContent = MARVASK_SOURCE_DIR "/content";

inline engine::Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return engine::Json::parse(ss.str(), nullptr, false);
}

// Every terms table of the content (the loc folders).
inline std::vector<std::filesystem::path> TermTables() {
    std::vector<std::filesystem::path> tables;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kContent))
        if (entry.path().parent_path().filename() == "loc" && entry.path().extension() == ".json")
            tables.push_back(entry.path());
    return tables;
}

// Every text the terms have in `language`.
inline std::set<std::string> TextsIn(const std::string& language) {
    std::set<std::string> texts;
    for (const auto& table : TermTables()) {
        engine::Json j = ReadJson(table);
        if (!j.is_object() || !j.contains("terms")) continue;
        for (const auto& [term, byLanguage] : j["terms"].items())
            if (byLanguage.contains(language) && byLanguage[language].is_string())
                texts.insert(byLanguage[language].get<std::string>());
    }
    return texts;
}

}  // namespace termtest
