// The fuzz targets' headless game.
#include "support/FuzzGame.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/loc/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/UserManager.h"
#include "game/flow/ContentSetup.h"
#include "game/registration/GameRegistration.h"

namespace fuzz {

// Builds one engine on the first Get and hands that same instance to later callers, so whatever an
// input leaves behind is still there for the next. MakeUser and DropUser bracket an input: one
// empties the preferences before the user exists, the other takes the user away and runs a frame.
// Fail writes the broken property to stderr and aborts, which ends the process.
FuzzGame& FuzzGame::Get() {
    static FuzzGame* game = new FuzzGame();  // never destroyed: inputs run until the process exits
    return *game;
}

FuzzGame::FuzzGame() {
    engine::Debug::SetEcho(false);
    engine::Debug::SetSink([](std::string_view) {});
    engine::EngineConfig config;
    config.headless = true;
    config.fixedFrameTime = 1.0f / 60.0f;
    config.contentDir = MARVASK_SOURCE_DIR "/content";
    config.dataDir = "/nonexistent-fuzz-data";  // nothing is ever written: the store lives in memory
    engine_ = new engine::Engine(config);
    // The store is chosen before the components are registered and the terms loaded, so neither
    // can meet another one.
    engine::PlayerPrefs::Use(nullptr);
    RegisterGameComponents();
    LoadContentTerms(config.contentDir);
    engine::SceneManager::CreateScene("FuzzScene");
}

UserManager* FuzzGame::MakeUser() {
    engine::PlayerPrefs::DeleteAll();
    return engine::GameObject::Create("UserManager")->AddComponent<UserManager>();
}

void FuzzGame::DropUser(UserManager* user) {
    if (user) engine::Object::Destroy(user->gameObject());
    // The frame carries out the pending destroy, so the next MakeUser does not find the old user.
    // It runs for a null user too.
    Step();
}

void FuzzGame::Step() { engine_->Step(); }

std::string FuzzGame::ContentText(const std::string& relative) {
    std::ifstream in(std::string(MARVASK_SOURCE_DIR "/content/") + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz property failed: %s\n", what.c_str());
    std::abort();
}

}  // namespace fuzz
