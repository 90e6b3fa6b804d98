// DataManager: the read-only content tables (robots, parts, skills, items, obstacles, maps, camera
// offsets, ad slots) and their look-ups, plus the grants of the content the tables mark as free.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "game/data/DataRecords.h"
#include "game/foundation/Singleton.h"

class DataManager : public Pellix::Util::PersistentSingleton<DataManager> {
public:
    // Where Init() gets a table's text by its asset name ("Data_Character" ...); nullopt when the
    // table is not available. The default reads <content folder>/tables/<name>.json; the asset
    // loader installs its own source.
    using TableSource = std::function<std::optional<std::string>(std::string_view tableName)>;
    static void SetTableSource(TableSource source);

    // Parses every table and grants the free content (the user state must be loaded first).
    // A missing table or one that is not a JSON array of records is broken content: it is reported
    // to the engine (which stops the program) and the tables are left as they were; returns false.
    bool Init();

    static inline engine::Event<void()> OnDataInited;

    // --- the tables, in table order ---
    const std::vector<CharacterData>& CharacterDatas() const { return characterDatas; }
    const std::vector<CharacterPieceData>& CharacterPieceDatas() const { return characterPieceDatas; }
    const std::vector<CharacterSkillData>& CharacterSkillDatas() const { return characterSkillDatas; }
    const std::vector<ItemData>& ItemDatas() const { return itemDatas; }
    const std::vector<ObstacleData>& ObstacleDatas() const { return obstacleDatas; }
    const std::vector<VcamOffsetData>& VcamOffsetDatas() const { return vcamOffsetDatas; }
    const std::vector<ThemeData>& ThemeDatas() const { return themeDatas; }
    const std::vector<MapWayPointData>& MapWayPointDatas() const { return mapWayPointDatas; }
    const std::vector<CharacterPartsCollectionData>& CharacterPartsCollectionDatas() const {
        return characterPartsCollectionDatas;
    }
    const std::vector<::SelectScenePositionData>& SelectScenePositionData() const {
        return selectScenePositionDatas;
    }
    const std::vector<AdUnitData>& AdUnitDatas() const { return adUnitDatas; }

    // --- look-ups: the first match in table order or the empty record; lists are new lists ---
    CharacterData GetCharacterDataById(int id) const;
    CharacterData GetCharacterDataByAllId(int characterId, int modeNum) const;
    std::vector<CharacterData> GetPlaymodeCharacterDataById(int type) const;
    CharacterPieceData GetPieceDataByPartId(int id) const;
    std::vector<CharacterPieceData> GetAllPieceDataById(int characterId, int modeNum) const;
    std::vector<CharacterPieceData> GetPuzzlePieceIdByStageId(int characterId, int stageId,
                                                              int modeNum) const;
    CharacterSkillData GetSkillDataById(int skillId) const;
    CharacterSkillData GetSkillDataByActionId(int characterId, int actionId) const;
    std::vector<int> GetSkillIdsByCharacterId(int characterId) const;
    std::vector<CharacterSkillData> GetSkillNameById(int characterId, int modeNum) const;
    ObstacleData GetObstacleDataById(int obstacleId) const;
    std::vector<ObstacleData> GetObstacleByMapId(int mapId) const;
    std::vector<ObstacleData> GetObstaclByModeIdByMapId(int modeId, int mapId) const;
    std::vector<VcamOffsetData> GetOffsetDatasByMapId(int mapId) const;
    VcamOffsetData GetOffsetDataByObstacleId(int obstacleId) const;
    // Callers pass CharacterData.mapId or Statics::PlayThemeId.
    ThemeData GetThemeIdByDinoId(int characterId) const;
    std::vector<CharacterPartsCollectionData> GetPartsCollectionDataByCharacterId(int characterId) const;

private:
    std::vector<ThemeData> themeDatas;
    std::vector<MapWayPointData> mapWayPointDatas;
    std::vector<CharacterPartsCollectionData> characterPartsCollectionDatas;
    std::vector<::SelectScenePositionData> selectScenePositionDatas;
    std::vector<ItemData> itemDatas;
    std::vector<CharacterData> characterDatas;
    std::vector<CharacterPieceData> characterPieceDatas;
    std::vector<CharacterSkillData> characterSkillDatas;
    std::vector<ObstacleData> obstacleDatas;
    std::vector<VcamOffsetData> vcamOffsetDatas;
    std::vector<AdUnitData> adUnitDatas;

    void GrantFreeContent() const;
};
