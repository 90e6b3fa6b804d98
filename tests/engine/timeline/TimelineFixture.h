// The timeline tests' fixture: a headless engine stepped by 0.1 s whose content folder is a
// temporary one, so each test writes the timeline documents it loads.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Document.h"
#include "engine/timeline/PlayableDirector.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace test {

using namespace engine;

class TimelineTest : public EngineTest {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        Debug::SetSink([this](std::string_view line) { log.emplace_back(line); });
        EngineConfig config;
        config.fixedFrameTime = frameTime;
        config.contentDir = content.path();
        engine_ = std::make_unique<Engine>(config);
        SceneManager::CreateScene("TestScene");
        RegisterTimelineComponents();
    }
    // Writes content/timelines/<name>.json; returns its path.
    std::string WriteTimeline(const std::string& name, const std::string& text) {
        std::filesystem::path file = content.path() / "timelines" / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file.string();
    }
    static TimelineAssetHandle Timeline(const char* text) {
        std::vector<std::string> errors;
        auto asset = TimelineAsset::FromJson(Json::parse(text), "Test", &errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
        return asset;
    }
    PlayableDirector* Director(const char* name = "Director") {
        auto* go = GameObject::Create(name);
        auto* director = go->AddComponent<PlayableDirector>();
        return director;
    }

    TempDir content{"timeline-content"};
};

}  // namespace test
