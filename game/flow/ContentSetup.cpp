// Content wiring: catalog, table and prefab sources, JSON text checks and broken-content reports.
#include "game/flow/ContentSetup.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "engine/loc/Localization.h"
#include "game/data/DataManager.h"
#include "game/data/UserManager.h"
#include "game/flow/AddressableManager.h"
#include "game/flow/ScreenFaderManager.h"
#include "game/sound/SoundManager.h"
#include "game/sound/VoicePlayer.h"

namespace {
// Connects the engine's asset, document and table loading to the game's content folder.
// OpenContent registers the text loader, reads the catalogs, builds the asset system from the
// entries and then installs the callbacks that answer table, prefab and sound-option requests.
// Those callbacks look up the current engine, asset system or manager at each call, so they can be
// installed before these exist. The table callback and InitDataTables share one remembered table
// name, which is how a failed table read is traced back to a file.
std::string& LastRequestedTable() {
    static std::string name;
    return name;
}

// Binary mode keeps the bytes as stored, with no line-end conversion. A file that cannot be opened
// gives nullopt, while an empty one gives an empty string.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

// The loading screen gets the message in either case. The plain log line is the fallback for when
// no engine is current to take the report.
void ReportBrokenContent(const std::string& message) {
    Pellix::Manager::ScreenFaderManager::ShowContentError(message);
    if (engine::Engine* current = engine::Engine::Current())
        current->ReportContentError(message);
    else
        engine::Debug::LogError("broken content: " + message);
}

// Walks the catalog in order and returns the first entry with this key, whatever its type. The
// result is also empty while no asset system exists.
std::string AssetFileOf(const std::string& key) {
    if (engine::AssetSystem* assets = engine::AssetSystem::Current())
        for (const auto& entry : assets->catalog().entries())
            if (entry.key == key) return entry.file;
    return {};
}

void InstallAddressableTableSource() {
    DataManager::SetTableSource([](std::string_view tableName) -> std::optional<std::string> {
        // The name is stored before the early returns below, so InitDataTables can name the table
        // even when the manager or the asset is missing.
        LastRequestedTable() = std::string(tableName);
        AddressableManager* manager = AddressableManager::Instance;
        if (!manager) return std::nullopt;
        std::shared_ptr<std::string> text = manager->GetAssetByKey<std::string>(std::string(tableName));
        if (!text) return std::nullopt;
        return *text;
    });
}

void InstallSoundOptions() {
    // Each pair is a getter, then a setter. With no UserManager the sound counts as not muted, and
    // a change is dropped.
    SoundManager::userOptions = {
        [] { return UserManager::Instance != nullptr && UserManager::Instance->IsMute(); },
        [](bool mute) {
            if (UserManager::Instance != nullptr) UserManager::Instance->SaveMute(mute);
        }};
    // The default is the other way round here: with no UserManager the voice counts as on, hence
    // the == nullptr || form.
    VoicePlayer::userOptions = {
        [] { return UserManager::Instance == nullptr || UserManager::Instance->IsVoiceOn(); },
        [](bool on) {
            if (UserManager::Instance != nullptr) UserManager::Instance->SaveVoiceOn(on);
        }};
}

void InstallCatalogPrefabSource() {
    engine::Documents::SetPrefabSource([](const std::string& name) {
        engine::PrefabLookup found;
        engine::Engine* current = engine::Engine::Current();
        if (!current) return found;
        // The default path, used when the catalog has no match: "Door" becomes
        // "prefabs/Door.json", relative to the content folder.
        found.file = "prefabs/" + name + ".json";
        if (engine::AssetSystem* assets = engine::AssetSystem::Current()) {
            for (const auto& entry : assets->catalog().entries()) {
                // The type is compared too, so an asset of another type with the same key is
                // passed over.
                if (entry.key == name && entry.type == "prefab") {
                    found.file = entry.file;
                    break;
                }
            }
        }
        // When the file cannot be read, the caller gets the path that was tried and no document. A
        // parse failure below hands back the parser's error as well.
        std::optional<std::string> text = ReadFile(current->config().contentDir / found.file);
        if (!text) return found;
        if (std::optional<engine::Json> document = engine::Documents::Parse(*text, found.file, &found.error))
            found.document = std::make_shared<engine::Json>(std::move(*document));
        return found;
    });
}

void RegisterContentAssetTypes() {
    engine::AssetTypes::Register<std::string>(
        "text", [](const std::string& bytes, const engine::AssetLocation& location, std::string& error) {
            // The suffix test is case-sensitive, and text under other suffixes is accepted as it
            // is.
            if (location.file.ends_with(".json")) {
                // The parser reports where the text breaks; its exception stays inside this check.
                try {
                    engine::Json parsed = engine::Json::parse(bytes);
                    (void)parsed;
                } catch (const engine::Json::exception& e) {
                    error = location.file + ": not valid JSON (" + e.what() + ")";
                    return std::shared_ptr<std::string>();
                }
            }
            // The asset is the raw text, not the parsed document, so whoever reads a table parses
            // it again.
            return std::make_shared<std::string>(bytes);
        });
}

bool InitDataTables() {
    DataManager* data = DataManager::Instance;
    if (!data) {
        engine::Debug::LogError("DataManager: no instance to read the tables");
        return false;
    }
    // Clears the name left by an earlier call, so that a failure before the first table request is
    // not blamed on an old table.
    LastRequestedTable().clear();
    if (data->Init()) return true;
    // Init stops at the first broken table, which is the last one it asked for.
    const std::string& table = LastRequestedTable();
    // A table whose key is not in the catalog has no file, so the message falls back to the table
    // name.
    std::string file = AssetFileOf(table);
    Pellix::Manager::ScreenFaderManager::ShowContentError(file.empty() ? table : file);
    return false;
}

bool LoadContentTerms(const std::filesystem::path& contentDir) {
    bool loaded = engine::Localization::LoadFile((contentDir / "loc" / "Terms.json").string());
    std::error_code ec;
    std::vector<std::filesystem::path> sets;
    // The error code keeps a content folder that cannot be opened from throwing: the loop then has
    // nothing to visit and only the main terms count.
    for (const auto& entry : std::filesystem::directory_iterator(contentDir, ec))
        if (entry.is_directory() && std::filesystem::exists(entry.path() / "loc" / "Terms.json"))
            sets.push_back(entry.path() / "loc" / "Terms.json");
    std::sort(sets.begin(), sets.end());  // the same order on every machine
    // LoadFile stands left of && so that it runs for every set. With the operands swapped, one
    // failure would skip the files after it.
    for (const auto& terms : sets) loaded = engine::Localization::LoadFile(terms.string()) && loaded;
    return loaded;
}

std::unique_ptr<engine::AssetSystem> OpenContent(engine::Engine& engine) {
    RegisterContentAssetTypes();
    engine::AssetCatalog catalog;
    std::vector<std::string> errors;
    catalog.LoadFolder(engine.config().contentDir, errors);
    if (!errors.empty()) {
        // Only the first problem is spelled out and the rest are counted: three errors give the
        // first text plus "(and 2 more problems)".
        std::string message = errors.front();
        if (errors.size() > 1) message += " (and " + std::to_string(errors.size() - 1) + " more problems)";
        ReportBrokenContent(message);
    }
    // The catalog is moved into the asset system, so it must not be used below this line.
    auto assets = std::make_unique<engine::AssetSystem>(engine, std::move(catalog));
    // 64 a frame: the common group of 500 assets is in within about 150 ms at 60 frames per second,
    // and the bar still rises over several frames.
    assets->assetsPerFrame = 64;
    InstallAddressableTableSource();
    InstallCatalogPrefabSource();
    InstallSoundOptions();
    return assets;
}
