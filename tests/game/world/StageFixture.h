// The stage tests' fixture: a headless engine at the fixed step with the game's components and a
// StageRig on the shipped content. LayOut() lays out the stage of a robot mode the way the play
// scene does.
#pragma once

#include <memory>
#include <string>

#include "game/registration/GameRegistration.h"
#include "support/TestEngine.h"
#include "tests/game/world/StageRig.h"

namespace stagetest {

class StageTest : public test::EngineTest {
protected:
    void SetUp() override {
        frameTime = 0.02f;
        EngineTest::SetUp();
        RegisterGameComponents();
        rig = std::make_unique<StageRig>(engine(), MARVASK_SOURCE_DIR "/content");
        rig->tableOverride = [this](const std::string& name, const std::string& text) { return tableOverride(name, text); };
        assets = rig->assets.get();
        user = rig->user;
        data = rig->data;
        loader = rig->loader;
    }
    void TearDown() override {
        // The scene's objects first, then the rig's systems (which leave the engine), then the engine.
        if (engine_) engine_->Shutdown();
        if (rig) rig->Shutdown();
        rig.reset();
        engine_.reset();
    }

    bool InitData() { return rig->InitData(); }
    MapManager* LayOut(int characterId) {
        std::vector<std::string> errors;
        MapManager* map = rig->LayOut(characterId, &errors);
        for (const auto& e : errors) ADD_FAILURE() << e;
        return map;
    }
    static std::vector<ObstacleController*> Obstacles() { return StageRig::Obstacles(); }

    // Lets a test change a table's text before the tables are read.
    std::function<std::shared_ptr<std::string>(const std::string&, const std::string&)> tableOverride =
        [](const std::string&, const std::string& text) { return std::make_shared<std::string>(text); };

    std::unique_ptr<StageRig> rig;
    engine::AssetSystem* assets = nullptr;
    engine::Ref<UserManager> user;
    engine::Ref<DataManager> data;
    engine::Ref<AddressablesSelectLoadData> loader;
};

}  // namespace stagetest
