// A headless engine with the desktop services and a data folder of its own, stepped frame by frame.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/services/Services.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace test {

class ServicesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder = std::make_unique<TempDir>("services");
        dataDir = folder->path();
        // A fresh engine whose persistent data folder is the test's own.
        engine_.reset();
        engine::EngineConfig config;
        config.fixedFrameTime = frameTime;
        config.contentDir = MARVASK_SOURCE_DIR "/content";
        config.dataDir = dataDir;
        engine_ = std::make_unique<engine::Engine>(config);
        engine::SceneManager::CreateScene("TestScene");
        services = std::make_unique<engine::Services>(engine(), servicesConfig);
    }
    void TearDown() override {
        services.reset();
        EngineTest::TearDown();
        folder.reset();
    }
    // Steps until `done` holds; false when it did not within `maxFrames`.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames && !done(); ++i) Step();
        return done();
    }
    engine::ServicesConfig& config() { return services->config(); }

    engine::ServicesConfig servicesConfig;  // set before SetUp to start with other settings
    std::unique_ptr<TempDir> folder;
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Services> services;
};

}  // namespace test
