// SLManager: reading and writing the development table files.
#include "game/data/SLManager.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "game/data/internal/JsonRecords.h"

namespace {

// Gives nullopt when the file cannot be opened or the stream breaks while reading; an empty file
// still gives an empty string, which is then left to the parser.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return contents.str();
}

// Logs the reason on failure. Callers pass a scratch list and use it after a true result, so a
// half-read table does not reach the members.
template <class R>
bool ParseTable(const std::string& path, const std::string& contents, std::vector<R>& rows) {
    std::string error;
    auto json = DataJson::Parse(contents, error);
    if (json && !json->is_array()) error = "not a JSON array of records";
    if (!json || !json->is_array() || !DataJson::ReadList(*json, rows, "row", error)) {
        engine::Debug::LogError("SLManager: \"" + path + "\" cannot be read (" + error +
                                "); the development tables stay as they were");
        return false;
    }
    return true;
}

}  // namespace

// The five path members are not listed, since Awake works them out from the persistent data
// folder.
void SLManager::Fields(engine::FieldVisitor& v) {
    PersistentSingleton<SLManager>::Fields(v);
    MARVASK_FIELD(v, themeData);
    MARVASK_FIELD(v, pieceData);
    MARVASK_FIELD(v, characterData);
    MARVASK_FIELD(v, characterPieceData);
    MARVASK_FIELD(v, themeDataBase);
    MARVASK_FIELD(v, pieceDataBase);
    MARVASK_FIELD(v, soundDataBase);
    MARVASK_FIELD(v, characterDataBase);
    MARVASK_FIELD(v, characterPieceDataBase);
    MARVASK_FIELD(v, text);
}

void SLManager::Awake() {
    PersistentSingleton<SLManager>::Awake();
    // Looks for the two characters backslash and n. After a replacement the search goes on just
    // past the new line break: a pair found at index 1 becomes one character there, and the search
    // resumes at 2.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    engine::Application::SetTargetFrameRate(60);
    std::string folder = engine::Application::persistentDataPath();
    themePath = folder + "/Theme.txt";
    piecePath = folder + "/Piece.txt";
    soundPath = folder + "/Sound.txt";
    characterPath = folder + "/Character.txt";
    characterPiecePath = folder + "/CharacterPiece.txt";
    Initial();
    Load();
}

bool SLManager::Initial() const {
    // With an error_code a missing or unreachable path counts as false instead of throwing. A
    // directory of that name also fails the test.
    std::error_code error;
    for (const std::string* path : {&themePath, &piecePath, &soundPath, &characterPath, &characterPiecePath})
        if (!std::filesystem::is_regular_file(*path, error)) return false;
    return true;
}

void SLManager::Load() {
    if (!Initial()) return;
    auto themeText = ReadFile(themePath);
    auto pieceText = ReadFile(piecePath);
    auto soundText = ReadFile(soundPath);  // read and not used
    auto characterText = ReadFile(characterPath);
    auto characterPieceText = ReadFile(characterPiecePath);
    if (!themeText || !pieceText || !soundText || !characterText || !characterPieceText) {
        engine::Debug::LogError(
            "SLManager: a development table file cannot be read; the tables stay as they were");
        return;
    }
    // The tables are parsed into locals and moved over after the last one has succeeded, so a bad
    // CharacterPiece.txt cannot leave new themes beside old character pieces. The || chain stops
    // at the first bad table, so one failure is logged.
    std::vector<ThemeData> themes;
    std::vector<PieceData> pieces;
    std::vector<CharacterData> characters;
    std::vector<CharacterPieceData> characterPieces;
    if (!ParseTable(themePath, *themeText, themes) || !ParseTable(piecePath, *pieceText, pieces) ||
        !ParseTable(characterPath, *characterText, characters) ||
        !ParseTable(characterPiecePath, *characterPieceText, characterPieces))
        return;
    themeData = std::move(themes);
    pieceData = std::move(pieces);
    characterData = std::move(characters);
    characterPieceData = std::move(characterPieces);
}

// The four texts are built before the first write, but the files are replaced one by one: if the
// third write fails, the first two already hold the new lists. Load also needs Sound.txt, which
// has to come from elsewhere.
bool SLManager::Save() const {
    const std::pair<const std::string*, std::string> files[] = {
        {&themePath, DataJson::ListToText(themeData)},
        {&piecePath, DataJson::ListToText(pieceData)},
        {&characterPath, DataJson::ListToText(characterData)},
        {&characterPiecePath, DataJson::ListToText(characterPieceData)},
    };
    for (const auto& [path, contents] : files) {
        std::string error;
        if (!engine::AtomicFile::Write(*path, contents, &error)) {
            engine::Debug::LogError("SLManager: " + error);
            return false;
        }
    }
    return true;
}
