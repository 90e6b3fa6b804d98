// Cost of saving the player's progress (durable store on disk) and of reading the content tables.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/DataManager.h"
#include "game/data/UserManager.h"

namespace {

// Measures two costs of the game's data layer: UserManager::SaveData against a store on disk, and
// DataManager::Init over generated JSON tables. Both benchmarks set up a QuietEngine and point the
// global PlayerPrefs at a local store, which they must detach before that store goes out of scope.
// SaveDataLatency takes its own timestamps around each save, while DataManagerInit leaves the
// timing to the library and feeds the tables in through a callback. TemporaryFolder holds the
// database file and deletes it afterwards.
struct TemporaryFolder {
    TemporaryFolder() {
        auto pattern = (std::filesystem::temp_directory_path() / "marvask-data-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the pattern then holds the real name. On failure
        // the path stays empty.
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TemporaryFolder() {
        // The overload with an error code reports a failed removal without throwing, which a
        // destructor must not do.
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::filesystem::path path;
};

// The engine member is built before the constructor body runs, so the scene is created with an
// engine in place. The echo setting is global, hence the destructor turns it on again for what
// runs next.
struct QuietEngine {
    QuietEngine() {
        engine::Debug::SetEcho(false);
        engine::SceneManager::CreateScene("Bench");
    }
    ~QuietEngine() { engine::Debug::SetEcho(true); }
    engine::Engine engine{engine::EngineConfig{}};
};

// A player well into the game: 8 robots with everything unlocked and a few currencies.
void FillPlayer(UserManager& user) {
    user.s = {1, {false, "Korean"}};
    // Adds up to 200 pieces and 80 skills. Robot 3 gets collection 9003, pieces 300 to 324 and
    // skills 3000 to 3009, so the ids of different robots never meet.
    for (int robot = 1; robot <= 8; ++robot) {
        user.sl.characters.push_back({robot});
        user.sl.characterTransforms.push_back({robot});
        user.sl.assemblySkips.push_back({robot});
        user.sl.characterCollections.push_back({9000 + robot});
        for (int part = 0; part < 25; ++part)
            user.sl.assemblyPieceCollections.push_back({robot * 100 + part});
        for (int skill = 0; skill < 10; ++skill) user.sl.skills.push_back({robot * 1000 + skill});
    }
    for (int item = 1; item <= 3; ++item) user.sl.items.push_back({item, "12345"});
}

// 1,000 durable saves, each timed; reports the median and the 99th percentile in microseconds.
void SaveDataLatency(benchmark::State& state) {
    // Declared first and so destroyed last: the store inside the folder is gone before the folder
    // is deleted.
    TemporaryFolder folder;
    QuietEngine quiet;
    engine::PrefsStore store(folder.path / "prefs.sqlite");
    engine::PlayerPrefs::Use(&store);
    UserManager* user = engine::GameObject::Create("UserManager")->AddComponent<UserManager>();
    FillPlayer(*user);
    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        for (int i = 0; i < 1000; ++i) {
            // Changes one currency before each save, outside the timed span, so that consecutive
            // saves never hold the same data.
            user->sl.items[0].count = std::to_string(i);
            auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(user->SaveData());
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    // The percentiles are read by position, which needs sorted samples: of 1,000 values, index 500
    // is the median and index 990 the 99th percentile.
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["sl_bytes"] = static_cast<double>(user->SLTextForStore().size());
    // PlayerPrefs was given the address of a local store, so it must let go before the function
    // returns.
    engine::PlayerPrefs::Use(nullptr);
}
// One iteration already holds the 1,000 saves; the time the library prints is for all of them
// together, and the counters give the cost of one.
BENCHMARK(SaveDataLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

// Tables of 8 robots (two modes each), 200 parts, 80 skills and 100 obstacles with their way points.
std::map<std::string, std::string, std::less<>> MakeTables() {
    // The transparent comparison lets the table source look up a string_view without making a
    // string first.
    std::map<std::string, std::string, std::less<>> tables;
    // Joins the texts of row(0) to row(count - 1) into one JSON array, with a comma before each
    // row but the first.
    auto rows = [](int count, auto row) {
        std::string text = "[";
        for (int i = 0; i < count; ++i) text += (i ? "," : "") + row(i);
        return text + "]";
    };
    auto n = [](int v) { return std::to_string(v); };
    // Two rows for each robot, one per mode: row 5 is robot 3 in mode 1. Only robot 1, rows 0 and
    // 1, has hasOpen 0.
    tables["Data_Character"] = rows(16, [&](int i) {
        return "{\"id\":" + n(i / 2 + 1) + ",\"type\":" + n(i / 2 + 1) + ",\"modeNum\":" + n(i % 2) +
               ",\"mapId\":" + n(i / 2 + 1) + ",\"devName\":\"Robot" + n(i) +
               "\",\"prefabName\":\"P_Robot\",\"pieceAtlasName\":\"Atlas\",\"playModePrefabName\":\"P_Play\","
               "\"hasOpen\":" +
               n(i > 1) + ",\"transformOpen\":1,\"assemblySkip\":1,\"adUnitId\":\"reward\"}";
    });
    // 25 pieces for each robot: row 30 becomes piece 31 of robot 2, with stage 0, order 5 and
    // useAd 1.
    tables["Data_CharacterPiece"] = rows(200, [&](int i) {
        return "{\"id\":" + n(i + 1) + ",\"characterId\":" + n(i / 25 + 1) +
               ",\"puzzleStageNumber\":" + n(i % 5) + ",\"order\":" + n(i % 25) + ",\"modeNum\":" + n(i % 2) +
               ",\"spriteName\":\"part_" + n(i) + "\",\"useAd\":" + n(i % 3 == 0) +
               ",\"adUnitId\":\"reward\"}";
    });
    // Ten skills for each robot; every fourth row, starting with row 0, has hasOpen 0.
    tables["Data_CharacterSkill"] = rows(80, [&](int i) {
        return "{\"id\":" + n(i + 1) + ",\"characterId\":" + n(i / 10 + 1) + ",\"modeNum\":" + n(i % 2) +
               ",\"actionId\":" + n(i % 5 + 1) + ",\"actionKey\":\"Skill" + n(i) +
               "\",\"distance\":2.5,\"skillEffect\":\"FX\",\"positionY\":1.25,\"effectSize\":1,"
               "\"effectCount\":1,"
               "\"delayTime\":0.4,\"hasOpen\":" +
               n(i % 4 != 0) + "}";
    });
    // Twelve obstacles to a map, numbered from 0. The way points and camera offsets below use the
    // same i + 1 as obstacleId, so each obstacle has one of both.
    tables["Data_Obstacle"] = rows(100, [&](int i) {
        return "{\"id\":" + n(i + 1) + ",\"modeId\":" + n(i % 2) + ",\"mapId\":" + n(i / 12 + 1) +
               ",\"prefabName\":\"P_Obstacle\",\"number\":" + n(i % 12) +
               ",\"markSpriteN\":\"n\",\"markSpriteP\":\"p\",\"addDistance\":0.5,\"hasOpen\":0,\"actionId\":"
               "1}";
    });
    tables["Data_MapWayPoint"] = rows(100, [&](int i) {
        return "{\"id\":" + n(i + 1) + ",\"type\":2,\"mapId\":" + n(i / 12 + 1) +
               ",\"obstacleId\":" + n(i + 1) + ",\"x\":1.5,\"y\":0,\"z\":-3.25,\"rotationY\":90}";
    });
    tables["Data_VCamOffset"] = rows(100, [&](int i) {
        return "{\"obstacleId\":" + n(i + 1) + ",\"mapId\":" + n(i / 12 + 1) +
               ",\"camPosX\":1,\"camPosY\":2,\"camPosZ\":3,\"camRotationX\":15,\"characterRotationY\":180}";
    });
    tables["Data_Theme"] = rows(8, [&](int i) {
        return "{\"id\":" + n(i + 1) + ",\"characterId\":" + n(i + 1) +
               ",\"prefabName\":\"P_Map\",\"characterScale\":2,\"orbitsTopHeight\":8}";
    });
    tables["Data_SelectScenePosition"] = rows(16, [&](int i) {
        return "{\"id\":" + n(i + 1) + ",\"type\":" + n(i % 2 + 1) + ",\"characterId\":" + n(i / 2 + 1) +
               ",\"x\":1,\"y\":2,\"z\":3,\"size\":1}";
    });
    // Five for each robot, with item ids 3000 to 3039.
    tables["Data_CharacterPartsCollection"] = rows(40, [&](int i) {
        return "{\"characterId\":" + n(i / 5 + 1) + ",\"priceId\":1,\"itemId\":" + n(3000 + i) +
               ",\"prefabName\":\"P_Collection\"}";
    });
    tables["Data_Item"] =
        R"([{"id":1,"devName":"Coin","itemType":0},{"id":2,"devName":"Gear","itemType":1}])";
    // The id is the one that the character and piece rows name in adUnitId.
    tables["Data_AdUnit"] = R"([{"id":"reward","adType":1,"androidId":"a","iOSId":"i"}])";
    return tables;
}

void DataManagerInit(benchmark::State& state) {
    QuietEngine quiet;
    engine::PrefsStore store;  // in memory: the grants are saved once, then repeat without writes
    engine::PlayerPrefs::Use(&store);
    auto tables = MakeTables();
    // The callback refers to the local tables without copying them, so it must be replaced before
    // they go. A name that is not in the map gives nullopt.
    DataManager::SetTableSource([&](std::string_view name) -> std::optional<std::string> {
        auto it = tables.find(name);
        if (it == tables.end()) return std::nullopt;
        return it->second;
    });
    engine::GameObject::Create("UserManager")->AddComponent<UserManager>();
    DataManager* data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    for (auto _ : state) benchmark::DoNotOptimize(data->Init());
    DataManager::SetTableSource({});
    engine::PlayerPrefs::Use(nullptr);
}
BENCHMARK(DataManagerInit)->Unit(benchmark::kMicrosecond);

}  // namespace
