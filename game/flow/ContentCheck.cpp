// The content check at start: each kind of file read by its own reader, without building a scene.
#include "game/flow/ContentCheck.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioAssets.h"
#include "engine/core/Document.h"
#include "engine/core/Json.h"

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Files of `folder` (not below it) whose names end with `suffix`, in name order.
std::vector<fs::path> FilesIn(const fs::path& folder, std::string_view suffix) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && EndsWith(entry.path().filename().string(), suffix)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class Checker {
public:
    Checker(const fs::path& contentDir, std::vector<std::string>& problems) : dir_(contentDir), problems_(problems) {}

    // A prefab, a scene object template or a settings document: built off-scene, component checks included.
    void Object(const std::string& file) {
        if (auto document = Document(file)) Add(engine::Documents::CheckObject(*document, file));
    }
    void Scene(const std::string& file) {
        if (auto document = Document(file)) Add(engine::Documents::CheckScene(*document, file));
    }
    void Animator(const std::string& file, const std::string& name) {
        auto document = Document(file);
        if (!document) return;
        std::vector<std::string> errors;
        if (!engine::AnimatorController::FromJson(*document, name, &errors))
            for (const std::string& e : errors) problems_.push_back(file + ": " + e);
    }
    // Sounds and mixers go through the run's sound cache, so the game does not read them again.
    void Mixer(const std::string& name) {
        std::string error;
        if (!engine::AudioAssets::Mixer(name, &error)) problems_.push_back(error);
    }
    void Sound(const fs::path& file) {
        std::string error;
        std::string name = file.stem().string();
        bool cached = engine::AudioAssets::ClipFile(name) == file;
        if (cached ? !engine::AudioAssets::Clip(name, &error) : !engine::AudioClip::LoadFromFile(file, &error))
            problems_.push_back(error);
    }
    // The spoken lines: each listed term has a readable voice file in every listed language.
    void Voices(const std::string& list) {
        std::error_code ec;
        if (!fs::is_regular_file(dir_ / list, ec)) return;
        std::optional<engine::Json> document = Document(list);
        if (!document) return;
        const engine::Json* voices = engine::JsonMember(*document, "voices");
        const engine::Json* terms = engine::JsonMember(*document, "terms");
        if (!voices || !voices->is_object() || !terms || !terms->is_array()) {
            problems_.push_back(list + ": needs \"voices\" (an object) and \"terms\" (a list)");
            return;
        }
        const fs::path folder = fs::path(list).parent_path();
        for (const auto& [language, voice] : voices->items())
            for (const engine::Json& term : *terms) {
                if (!term.is_string()) {
                    problems_.push_back(list + ": a term that is not a text");
                    continue;
                }
                const fs::path file = folder / language / (term.get<std::string>() + ".ogg");
                std::string error;
                if (!fs::is_regular_file(dir_ / file, ec))
                    problems_.push_back(file.generic_string() + ": the spoken line of \"" + term.get<std::string>() +
                                        "\" in " + language + " is missing");
                else if (!engine::AudioClip::LoadFromFile(dir_ / file, &error))
                    problems_.push_back(file.generic_string() + ": " + error);
            }
    }
    // Any other catalog type: the type's own reader (tables, sprite atlases ...).
    void Asset(const engine::AssetLocation& location) {
        const engine::AssetTypeLoader* loader = engine::AssetTypes::Find(location.type);
        std::optional<std::string> bytes = ReadBytes(dir_ / location.file);
        if (!loader || !bytes) return;  // reported by the catalog check
        std::string error;
        if (!loader->read(*bytes, location, error))
            problems_.push_back(error.empty() ? location.file + ": could not be read" : error);
    }

private:
    std::optional<engine::Json> Document(const std::string& file) {
        std::optional<std::string> text = ReadBytes(dir_ / file);
        if (!text) {
            problems_.push_back(file + ": cannot be read");
            return std::nullopt;
        }
        std::string error;
        std::optional<engine::Json> document = engine::Documents::Parse(*text, file, &error);
        if (!document) problems_.push_back(error);
        return document;
    }
    void Add(std::vector<std::string> found) {
        for (std::string& p : found) problems_.push_back(std::move(p));
    }

    fs::path dir_;
    std::vector<std::string>& problems_;
};

}  // namespace

std::vector<std::string> ContentCheck::Run(const fs::path& contentDir, const engine::AssetCatalog& catalog,
                                           const std::vector<std::string>& scenes) {
    std::vector<std::string> problems = catalog.Check(contentDir);
    Checker check(contentDir, problems);
    std::set<std::string> read;
    for (const engine::AssetLocation& location : catalog.entries()) {
        std::error_code ec;
        if (!fs::is_regular_file(contentDir / location.file, ec) || !read.insert(location.file).second) continue;
        if (location.type == "prefab" || location.type == "scene object template" || location.type == "settings")
            check.Object(location.file);
        else if (location.type == "animator controller")
            check.Animator(location.file, location.key);
        else
            check.Asset(location);
    }
    for (const std::string& scene : scenes) check.Scene("scenes/" + scene + ".json");
    // Prefabs found by name in the default folder and sounds named by documents or code.
    for (const fs::path& file : FilesIn(contentDir / "prefabs", ".json")) {
        std::string relative = "prefabs/" + file.filename().string();
        if (read.insert(relative).second) check.Object(relative);
    }
    for (const fs::path& file : FilesIn(contentDir / "animators", ".json")) {
        std::string relative = "animators/" + file.filename().string();
        if (read.insert(relative).second) check.Animator(relative, file.stem().string());
    }
    for (const char* suffix : {".wav", ".ogg"})
        for (const fs::path& file : FilesIn(contentDir / "sounds", suffix)) check.Sound(file);
    for (const fs::path& file : FilesIn(contentDir / "sounds", ".mixer.json")) {
        std::string name = file.filename().string();
        check.Mixer(name.substr(0, name.size() - std::string_view(".mixer.json").size()));
    }
    check.Voices("voice/Voice.json");
    return problems;
}
