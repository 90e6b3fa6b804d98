// Scene-change buttons.
#include "game/flow/SceneChangeManager.h"

#include "engine/core/SceneManager.h"
#include "game/data/Statics.h"
#include "game/flow/ScreenFaderManager.h"

namespace {
// Replaces the current scene when one of the scene-change buttons is pressed. Select, assembly and
// play share CoverAndLoad, which shows the loading panel, clears the pooled effects and then
// loads. The intro button clears the effects and loads without the panel.
void ResetEffectPool() {
    // The hook is empty until it is installed, and calling an empty std::function throws, so it is
    // tested first.
    if (SceneChangeManager::ResetEffects) SceneChangeManager::ResetEffects();
}
}  // namespace

void SceneChangeManager::Methods(engine::MethodTable& t) {
    t.Add("IntroSceneButton", &SceneChangeManager::IntroSceneButton);
    t.Add("SelectSceneButton", &SceneChangeManager::SelectSceneButton);
    t.Add("CharacterAssemblySceneButton", &SceneChangeManager::CharacterAssemblySceneButton);
    t.Add("PlaymodeSceneButton", &SceneChangeManager::PlaymodeSceneButton);
}

void SceneChangeManager::IntroSceneButton() {
    ResetEffectPool();
    engine::SceneManager::LoadScene(Statics::SCENENAME_INTRO);
}

void SceneChangeManager::SelectSceneButton() {
    CoverAndLoad(Statics::SCENENAME_MAIN.c_str());
}

void SceneChangeManager::CharacterAssemblySceneButton() {
    CoverAndLoad(Statics::SCENENAME_ASSEMBLY.c_str());
}

void SceneChangeManager::PlaymodeSceneButton() {
    CoverAndLoad(Statics::SCENENAME_PLAYMODE.c_str());
}

void SceneChangeManager::CoverAndLoad(const char* sceneName) {
    // The panel goes up first, so that it already covers the screen when the effects are cleared
    // and the scene is replaced.
    Pellix::Manager::ScreenFaderManager::DirectFadeOut(Pellix::Manager::FadeType::Loading, 1);
    ResetEffectPool();
    engine::SceneManager::LoadScene(sceneName);
}
