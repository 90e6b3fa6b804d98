// A headless play stage on the shipped content, for the stage tests and the stage benchmarks: physics
// and navigation joined to a given engine, the content catalog, the tables read from it, a fresh save
// with the free content granted, the robot's asset group loaded by its labels (as the assembly scene
// loads it), and the stage world prefab laid out the way the play scene lays it out.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Document.h"
#include "engine/core/Engine.h"
#include "engine/loc/Localization.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/data/UserManager.h"
#include "game/flow/AddressablesSelectLoadData.h"
#include "game/flow/ContentSetup.h"
#include "game/world/MapManager.h"
#include "game/world/MapObstacleSpawner.h"
#include "game/world/ObstacleController.h"

namespace stagetest {

class StageRig {
public:
    // Joins `engine` (whose components are registered); `contentDir` is the shipped content.
    StageRig(engine::Engine& engine, std::string contentDir) : engine_(engine), contentDir_(std::move(contentDir)) {
        store = std::make_unique<engine::PrefsStore>();
        engine::PlayerPrefs::Use(store.get());
        physics = std::make_unique<engine::PhysicsWorld>(engine);
        nav = std::make_unique<engine::NavMeshSystem>(engine);
        assets = OpenContent(engine);
        engine::Localization::Clear();
        LoadContentTerms(contentDir_);
        tables = Load({"Data"});
        DataManager::SetTableSource([this](std::string_view name) -> std::optional<std::string> {
            if (!tables) return std::nullopt;
            auto text = FindLoadedAsset<std::string>(tables->assets(), std::string(name));
            if (!text) return std::nullopt;
            return *tableOverride(std::string(name), *text);
        });
        user = engine::GameObject::Create("UserManager")->AddComponent<UserManager>();
        data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
        loader = engine::GameObject::Create("Loader")->AddComponent<AddressablesSelectLoadData>();
    }
    // Call after the engine's objects are gone, while the engine itself is still there.
    void Shutdown() {
        nav.reset();
        physics.reset();
        assets.reset();
        engine::PlayerPrefs::Use(nullptr);
        store.reset();
        DataManager::SetTableSource({});
        engine::Localization::Clear();
        Statics::CharacterId = 0;
        Statics::CharacterModeId = 0;
        Statics::Type = 0;
        Statics::PlayThemeId = -1;
    }

    // Reads the tables (with any override), which grants the free content; false when one is broken.
    bool InitData() {
        dataReady = data->Init();
        return dataReady;
    }

    // Loads every asset with one of the labels, stepping frames until the group is in.
    std::shared_ptr<engine::AssetGroup> Load(std::vector<std::string> labels) {
        auto group = assets->LoadGroup(assets->catalog().Locations(labels), {}, {});
        for (int i = 0; i < 600 && !group->isDone(); ++i) engine_.Step();
        return group;
    }

    // Selects the robot mode as the hub does and loads its play group into the scene loader.
    void Select(int characterId) {
        CharacterData row = data->GetCharacterDataById(characterId);
        Statics::Select(row);
        std::string mode = row.modeNum ? "Car" : "Dino";
        group = Load({row.devName + "_Map", row.devName + "_Obstacle", row.devName + "_" + mode + "_Effect"});
        loader->loadAssets = group->assets();
    }

    // The stage world from its prefab (problems go to `errors`), laid out for the robot mode.
    MapManager* LayOut(int characterId, std::vector<std::string>* errors = nullptr) {
        if (!dataReady && !InitData()) return nullptr;
        Select(characterId);
        std::optional<engine::Json> world = Prefab("P_StageWorld");
        if (!world) return nullptr;
        engine::DocumentResult built = engine::Documents::BuildObject(*world, nullptr, "P_StageWorld");
        if (errors) errors->insert(errors->end(), built.errors.begin(), built.errors.end());
        MapManager* map = MapManager::Instance.get();
        if (map) map->Init();
        engine_.Step();
        return map;
    }

    std::optional<engine::Json> Prefab(const std::string& key) {
        for (const auto& entry : assets->catalog().entries())
            if (entry.key == key) {
                std::ifstream in(contentDir_ + "/" + entry.file);
                std::stringstream text;
                text << in.rdbuf();
                return engine::Documents::Parse(text.str(), entry.file, nullptr);
            }
        return std::nullopt;
    }

    static std::vector<ObstacleController*> Obstacles() {
        std::vector<ObstacleController*> out;
        if (MapManager* map = MapManager::Instance.get())
            for (const auto& o : map->obstacleControllers) out.push_back(o.get());
        return out;
    }

    // Lets a caller change a table's text before the tables are read.
    std::function<std::shared_ptr<std::string>(const std::string&, const std::string&)> tableOverride =
        [](const std::string&, const std::string& text) { return std::make_shared<std::string>(text); };

    bool dataReady = false;
    std::unique_ptr<engine::PrefsStore> store;
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<engine::NavMeshSystem> nav;
    std::unique_ptr<engine::AssetSystem> assets;
    std::shared_ptr<engine::AssetGroup> tables;
    std::shared_ptr<engine::AssetGroup> group;
    engine::Ref<UserManager> user;
    engine::Ref<DataManager> data;
    engine::Ref<AddressablesSelectLoadData> loader;

private:
    engine::Engine& engine_;
    std::string contentDir_;
};

}  // namespace stagetest
