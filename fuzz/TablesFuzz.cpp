// The content tables (robots, parts, skills, items, obstacles, maps, camera offsets, ad slots): the
// first byte chooses the table the input stands in for, the others are the shipped ones. A table that
// cannot be read leaves every table as it was; one that is read answers its look-ups.
#include <map>

#include "engine/assets/AssetSystem.h"
#include "game/data/DataManager.h"
#include "game/data/UserManager.h"
#include "support/FuzzGame.h"

namespace {
const char* const kTables[] = {"Data_Theme",     "Data_MapWayPoint", "Data_CharacterPartsCollection",
                               "Data_SelectScenePosition", "Data_Item", "Data_Character", "Data_CharacterPiece",
                               "Data_CharacterSkill", "Data_Obstacle", "Data_VCamOffset", "Data_AdUnit"};

// The shipped text of every table, found through the content's catalogs.
const std::map<std::string, std::string>& ShippedTables() {
    static const std::map<std::string, std::string> tables = [] {
        std::map<std::string, std::string> found;
        engine::AssetCatalog catalog;
        std::vector<std::string> errors;
        catalog.LoadFolder(MARVASK_SOURCE_DIR "/content", errors);
        for (const auto& entry : catalog.entries()) found[entry.key] = fuzz::FuzzGame::ContentText(entry.file);
        return found;
    }();
    return tables;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::FuzzGame& game = fuzz::FuzzGame::Get();
    const std::string table = kTables[data[0] % std::size(kTables)];
    const std::string text(fuzz::Text(data + 1, size - 1));
    DataManager::SetTableSource([&](std::string_view name) -> std::optional<std::string> {
        if (name == table) return text;
        auto it = ShippedTables().find(std::string(name));
        return it == ShippedTables().end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    UserManager* user = game.MakeUser();
    user->LoadData();
    auto* tables = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    if (tables->Init()) {
        for (const CharacterData& row : tables->CharacterDatas()) {
            tables->GetAllPieceDataById(row.id, row.modeNum);
            tables->GetSkillIdsByCharacterId(row.id);
        }
        for (const ObstacleData& row : tables->ObstacleDatas()) tables->GetObstacleDataById(row.id);
    } else {
        fuzz::Expect(tables->CharacterDatas().empty() && tables->ThemeDatas().empty(),
                     "a table that cannot be read leaves the tables as they were");
    }
    engine::Object::Destroy(tables->gameObject());
    game.DropUser(user);
    DataManager::SetTableSource({});
    return 0;
}
