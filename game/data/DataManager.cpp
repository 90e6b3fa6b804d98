// DataManager: reading the content tables, granting free content and the look-ups.
#include "game/data/DataManager.h"

#include <fstream>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/UserManager.h"
#include "game/data/internal/JsonRecords.h"

namespace {

// Reads a whole table as raw bytes: "Data_Item" becomes tables/Data_Item.json under the content
// folder. A file that cannot be opened gives nullopt, which LoadTable reports as missing, while an
// empty file gives an empty string and goes on to the parser.
std::optional<std::string> ReadTableFile(std::string_view tableName) {
    std::filesystem::path file = std::filesystem::path(engine::Application::contentPath()) / "tables" /
                                 (std::string(tableName) + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The one table source shared by SetTableSource and LoadTable. As a function-local static it is
// built on first use, so it is ready even if a source is installed during static initialisation.
DataManager::TableSource& Source() {
    static DataManager::TableSource source;
    return source;
}

// Reads one table; false with a message naming the table when it is missing or not an array of records.
template <class R>
bool LoadTable(std::string_view tableName, std::vector<R>& rows, std::string& error) {
    // An empty std::function tests false, which selects the files on disk. The source is looked at
    // again for each table.
    std::optional<std::string> text = Source() ? Source()(tableName) : ReadTableFile(tableName);
    std::string name(tableName);
    if (!text) {
        error = "Content table \"" + name + "\" is missing";
        return false;
    }
    std::string problem;
    auto json = DataJson::Parse(*text, problem);
    if (!json) {
        error = "Content table \"" + name + "\" is not JSON: " + problem;
        return false;
    }
    // Valid JSON is not enough: a single object at the top level, for instance, is refused here
    // before any record is read.
    if (!json->is_array()) {
        error = "Content table \"" + name + "\" is not a JSON array of records (found " +
                DataJson::Shown(*json) + ")";
        return false;
    }
    if (!DataJson::ReadList(*json, rows, "row", problem)) {
        error = "Content table \"" + name + "\" has a bad record: " + problem;
        return false;
    }
    return true;
}

// Scans from the front and returns a copy, so with duplicate keys the earlier row wins. A miss
// gives a default record and no error; callers have to recognise it by its empty fields.
template <class R, class Match>
R First(const std::vector<R>& rows, Match match) {
    for (const R& row : rows)
        if (match(row)) return row;
    return R{};
}

// Keeps table order and copies each matching row, so callers may sort or change the result without
// touching the tables. No match gives an empty list.
template <class R, class Match>
std::vector<R> All(const std::vector<R>& rows, Match match) {
    std::vector<R> found;
    for (const R& row : rows)
        if (match(row)) found.push_back(row);
    return found;
}

}  // namespace

// Takes effect for tables read after this call, so it has to be set before Init. Passing an empty
// function brings back reading from disk.
void DataManager::SetTableSource(TableSource source) {
    Source() = std::move(source);
}

// Loads in two stages: all tables go into local lists, and only when every one has parsed are they
// moved into the members. The grants and the event come last, because both rely on the new tables.
bool DataManager::Init() {
    // Parse everything first so a broken table leaves the previous tables untouched.
    std::vector<ThemeData> themes;
    std::vector<MapWayPointData> wayPoints;
    std::vector<CharacterPartsCollectionData> partsCollections;
    std::vector<::SelectScenePositionData> selectPositions;
    std::vector<ItemData> items;
    std::vector<CharacterData> characters;
    std::vector<CharacterPieceData> pieces;
    std::vector<CharacterSkillData> skills;
    std::vector<ObstacleData> obstacles;
    std::vector<VcamOffsetData> offsets;
    std::vector<AdUnitData> adUnits;
    std::string error;
    // The && chain stops at the first failure, so error describes that table and the later ones
    // are not read.
    bool loaded = LoadTable("Data_Theme", themes, error) && LoadTable("Data_MapWayPoint", wayPoints, error) &&
                  LoadTable("Data_CharacterPartsCollection", partsCollections, error) &&
                  LoadTable("Data_SelectScenePosition", selectPositions, error) &&
                  LoadTable("Data_Item", items, error) && LoadTable("Data_Character", characters, error) &&
                  LoadTable("Data_CharacterPiece", pieces, error) &&
                  LoadTable("Data_CharacterSkill", skills, error) &&
                  LoadTable("Data_Obstacle", obstacles, error) &&
                  LoadTable("Data_VCamOffset", offsets, error) && LoadTable("Data_AdUnit", adUnits, error);
    if (!loaded) {
        // With no engine running there is nobody to report to, so the message goes to the log
        // instead.
        if (engine::Engine* current = engine::Engine::Current())
            current->ReportContentError(error);
        else
            engine::Debug::LogError(error);
        return false;
    }
    // From here on nothing can fail halfway: the moves only hand over finished lists, so look-ups
    // do not see a mix of old and new tables.
    themeDatas = std::move(themes);
    mapWayPointDatas = std::move(wayPoints);
    characterPartsCollectionDatas = std::move(partsCollections);
    selectScenePositionDatas = std::move(selectPositions);
    itemDatas = std::move(items);
    characterDatas = std::move(characters);
    characterPieceDatas = std::move(pieces);
    characterSkillDatas = std::move(skills);
    obstacleDatas = std::move(obstacles);
    vcamOffsetDatas = std::move(offsets);
    adUnitDatas = std::move(adUnits);
    // Granted before the event, so listeners already find the free content owned.
    GrantFreeContent();
    if (OnDataInited.HasListeners()) OnDataInited.Invoke();
    return true;
}

// Every start grants what the tables mark free; grants of content already owned change nothing.
// The grants of a first start reach the store as one write (one sync of the file, not one a grant).
void DataManager::GrantFreeContent() const {
    // Without a user there is nothing to grant to. This is logged only; Init still goes on to
    // raise the event and return true.
    UserManager* user = UserManager::Instance;
    if (!user) {
        engine::Debug::LogError("DataManager: no UserManager, so the free content was not granted");
        return;
    }
    // Opened before the first grant and committed after the last, so that all the loops below
    // share one write.
    engine::PlayerPrefs::WriteGroup group;
    // A robot has a row for each mode, so the same id can come up twice. One row with hasOpen 0 is
    // enough to grant it: with rows (id 3, hasOpen 1) and (id 3, hasOpen 0), robot 3 is owned.
    for (const CharacterData& row : characterDatas)
        if (row.hasOpen == 0) user->AddCharacter(row.id);
    for (const CharacterData& row : characterDatas)
        if (row.assemblySkip == 0) user->AddSkip(row.id);
    // Skills are granted by their own flag, whether or not the robot they belong to is free.
    for (const CharacterSkillData& row : characterSkillDatas)
        if (row.hasOpen == 0) user->AddSkill(row.id);
    for (const CharacterData& row : characterDatas)
        if (row.transformOpen == 0) user->AddCharacterTransform(row.id);
    for (const ObstacleData& row : obstacleDatas)
        if (row.hasOpen == 0) user->AddMark(row.id);
    if (!group.Commit()) engine::Debug::LogError("DataManager: the free content could not be saved");
}

// ---------------------------------------------------------------------------------------------------
// Look-ups

CharacterData DataManager::GetCharacterDataById(int id) const {
    // Ignores the mode, so for a robot with rows in both modes the one listed first is returned.
    // Use GetCharacterDataByAllId when the mode matters.
    return First(characterDatas, [&](const CharacterData& r) { return r.id == id; });
}

CharacterData DataManager::GetCharacterDataByAllId(int characterId, int modeNum) const {
    return First(characterDatas,
                 [&](const CharacterData& r) { return r.id == characterId && r.modeNum == modeNum; });
}

// Despite the name it matches type, not id, so the result can hold several robots and both modes
// of each.
std::vector<CharacterData> DataManager::GetPlaymodeCharacterDataById(int type) const {
    return All(characterDatas, [&](const CharacterData& r) { return r.type == type; });
}

CharacterPieceData DataManager::GetPieceDataByPartId(int id) const {
    return First(characterPieceDatas, [&](const CharacterPieceData& r) { return r.id == id; });
}

std::vector<CharacterPieceData> DataManager::GetAllPieceDataById(int characterId, int modeNum) const {
    return All(characterPieceDatas, [&](const CharacterPieceData& r) {
        return r.characterId == characterId && r.modeNum == modeNum;
    });
}

// Returns whole piece records, not ids, in table order; the order field is not used for sorting.
std::vector<CharacterPieceData> DataManager::GetPuzzlePieceIdByStageId(int characterId, int stageId,
                                                                       int modeNum) const {
    return All(characterPieceDatas, [&](const CharacterPieceData& r) {
        return r.characterId == characterId && r.modeNum == modeNum && r.puzzleStageNumber == stageId;
    });
}

CharacterSkillData DataManager::GetSkillDataById(int skillId) const {
    return First(characterSkillDatas, [&](const CharacterSkillData& r) { return r.id == skillId; });
}

// The mode is not part of the match: if a robot has the same actionId in both modes, the earlier
// row is returned.
CharacterSkillData DataManager::GetSkillDataByActionId(int characterId, int actionId) const {
    return First(characterSkillDatas, [&](const CharacterSkillData& r) {
        return r.characterId == characterId && r.actionId == actionId;
    });
}

// Collects the ids of all modes together. Use GetSkillNameById, which returns full records, to get
// one mode only.
std::vector<int> DataManager::GetSkillIdsByCharacterId(int characterId) const {
    std::vector<int> ids;
    for (const CharacterSkillData& r : characterSkillDatas)
        if (r.characterId == characterId) ids.push_back(r.id);
    return ids;
}

std::vector<CharacterSkillData> DataManager::GetSkillNameById(int characterId, int modeNum) const {
    return All(characterSkillDatas, [&](const CharacterSkillData& r) {
        return r.characterId == characterId && r.modeNum == modeNum;
    });
}

ObstacleData DataManager::GetObstacleDataById(int obstacleId) const {
    return First(obstacleDatas, [&](const ObstacleData& r) { return r.id == obstacleId; });
}

// mapId here is ThemeData.id, not CharacterData.mapId. A robot with mapId 2 leads to the theme
// with characterId 2; if that theme's id is 7, its obstacles are found with 7.
std::vector<ObstacleData> DataManager::GetObstacleByMapId(int mapId) const {
    return All(obstacleDatas, [&](const ObstacleData& r) { return r.mapId == mapId; });
}

std::vector<ObstacleData> DataManager::GetObstaclByModeIdByMapId(int modeId, int mapId) const {
    return All(obstacleDatas, [&](const ObstacleData& r) { return r.modeId == modeId && r.mapId == mapId; });
}

std::vector<VcamOffsetData> DataManager::GetOffsetDatasByMapId(int mapId) const {
    return All(vcamOffsetDatas, [&](const VcamOffsetData& r) { return r.mapId == mapId; });
}

// These records have no id of their own, so a miss shows as obstacleId 0.
VcamOffsetData DataManager::GetOffsetDataByObstacleId(int obstacleId) const {
    return First(vcamOffsetDatas, [&](const VcamOffsetData& r) { return r.obstacleId == obstacleId; });
}

// The argument is compared with the theme's characterId field, which holds a theme key and not a
// robot id.
ThemeData DataManager::GetThemeIdByDinoId(int characterId) const {
    return First(themeDatas, [&](const ThemeData& r) { return r.characterId == characterId; });
}

std::vector<CharacterPartsCollectionData> DataManager::GetPartsCollectionDataByCharacterId(
    int characterId) const {
    return All(characterPartsCollectionDatas,
               [&](const CharacterPartsCollectionData& r) { return r.characterId == characterId; });
}
