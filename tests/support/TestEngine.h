// A headless engine for tests: fixed frame time, quiet log, stepped frame by frame.
#pragma once

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test {

// Gives each test a fresh engine with an empty "TestScene" and moves it on only when the test
// calls Step. Log lines go through a global sink into `log`, which Logged searches for a piece of
// text. SetUp copies `frameTime` into the engine's configuration, so a derived fixture has to
// change it before that.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEcho(false);
        engine::Debug::SetSink([this](std::string_view line) { log.emplace_back(line); });
        engine::EngineConfig config;
        config.fixedFrameTime = frameTime;
        config.contentDir = MARVASK_SOURCE_DIR "/content";
        engine_ = std::make_unique<engine::Engine>(config);
        engine::SceneManager::CreateScene("TestScene");
    }
    void TearDown() override {
        // The engine goes first so that lines logged while it is destroyed still reach `log`; the
        // sink captures this fixture and must not outlive it.
        engine_.reset();
        engine::Debug::SetSink({});
        engine::Debug::SetEcho(true);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->Step();
    }
    bool Logged(std::string_view text) const {
        for (const auto& l : log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    engine::Engine& engine() { return *engine_; }

    float frameTime = 0.1f;
    std::vector<std::string> log;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace test
