// Shared set-up of the flow and popup tests: a headless engine on a copy of the shipped content
// (which a test may change first), a fresh preference store, every component registered, the asset
// system made from the copy's catalog, and the terms loaded.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Document.h"
#include "engine/loc/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UiComponents.h"
#include "game/data/DataComponents.h"
#include "game/data/DataManager.h"
#include "game/flow/ContentSetup.h"
#include "game/flow/FlowComponents.h"
#include "game/registration/GameRegistration.h"
#include "game/flow/ScreenFaderManager.h"
#include "game/foundation/SystemUtil.h"
#include "game/sound/Sound.h"
#include "game/ui/GameUiComponents.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace flowtest {

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Records what the fader tells its handlers, with the game time and the loading panel's alpha.
struct FadeRecorder : Pellix::Manager::IScreenFaderHandler {
    struct Heard {
        bool ended;
        Pellix::Manager::FadeType type;
        float time;
        float loadingAlpha;
    };
    std::vector<Heard> heard;
    void FadeStarted(Pellix::Manager::FadeType type) override { Record(false, type); }
    void FadeEnded(Pellix::Manager::FadeType type) override { Record(true, type); }
    int Count(bool ended) const {
        int n = 0;
        for (const auto& h : heard) n += h.ended == ended;
        return n;
    }

private:
    void Record(bool ended, Pellix::Manager::FadeType type) {
        auto* fader = Pellix::Manager::ScreenFaderManager::Instance.get();
        float alpha = fader && fader->loadingCanvasGroup ? fader->loadingCanvasGroup->alpha : -1.0f;
        heard.push_back({ended, type, engine::Time::time(), alpha});
    }
};

class GameTest : public test::EngineTest {
protected:
    void SetUp() override {
        frameTime = 0.125f;  // exact in binary, so one second is exactly eight frames
        folder = std::make_unique<test::TempDir>("flow");
        root = folder->path();
        content = root / "content";
        std::filesystem::copy(MARVASK_SOURCE_DIR "/content", content,
                              std::filesystem::copy_options::recursive);
        ChangeContent();
        EngineTest::SetUp();
        engine_.reset();
        engine::EngineConfig config;
        config.fixedFrameTime = frameTime;
        config.contentDir = content;
        config.dataDir = root / "data";
        std::filesystem::create_directories(config.dataDir);
        engine_ = std::make_unique<engine::Engine>(config);
        prefs = std::make_unique<engine::PrefsStore>(config.dataDir / "prefs.sqlite");
        engine::PlayerPrefs::Use(prefs.get());
        audio = std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioDevice>());
        engine().AddSystem(audio.get());
        RegisterGameComponents();
        engine::Localization::Clear();
        LoadContentTerms(content);
        engine::Localization::SetCurrentLanguage("English");
        engine::SceneManager::SetBuildScenes(
            {"IntroScene", "SelectScene", "CharacterAssemblyScene", "PlayModeScene"});
        assets = OpenContent(engine());
    }
    void TearDown() override {
        engine_->Shutdown();
        assets.reset();
        engine().RemoveSystem(audio.get());
        audio.reset();
        engine_.reset();
        engine::PlayerPrefs::Use(nullptr);
        prefs.reset();
        DataManager::SetTableSource({});
        engine::Documents::SetPrefabSource({});
        engine::AudioAssets::Clear();
        EngineTest::TearDown();
        folder.reset();
    }
    // Runs before the engine starts: tests change their copy of the content here.
    virtual void ChangeContent() {}

    void LoadScene(const std::string& name) {
        engine::SceneManager::LoadScene(name);
        Step(2);
    }
    std::string ActiveScene() const {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->name() : std::string();
    }
    static Pellix::Manager::ScreenFaderManager* Fader() {
        return Pellix::Manager::ScreenFaderManager::Instance;
    }
    static bool LoadingShown() {
        auto* f = Fader();
        return f && f->loadingCanvasGroup->gameObject()->activeSelf();
    }
    int LogCount(std::string_view text) const {
        int n = 0;
        for (const auto& l : log) n += l.find(text) != std::string::npos;
        return n;
    }
    // Steps until `done` holds (at most `limit` frames); false when it never did.
    bool StepUntil(const std::function<bool()>& done, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    std::unique_ptr<test::TempDir> folder;
    std::filesystem::path root, content;
    std::unique_ptr<engine::PrefsStore> prefs;
    std::unique_ptr<engine::AudioSystem> audio;
    std::unique_ptr<engine::AssetSystem> assets;
};

}  // namespace flowtest
