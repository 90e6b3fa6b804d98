// The plain scene-change buttons: home, select, assembly and play. Each load replaces the current
// scene at once; all but the intro button cover the screen with the loading panel first.
#pragma once

#include <functional>

#include "game/foundation/Singleton.h"

class SceneChangeManager : public Pellix::Util::Singleton<SceneChangeManager> {
public:
    // Clears the pooled skill effects before a scene change; the effect module installs it.
    static inline std::function<void()> ResetEffects;

    void IntroSceneButton();
    void SelectSceneButton();
    void CharacterAssemblySceneButton();
    void PlaymodeSceneButton();

    static void Methods(engine::MethodTable& t);

private:
    void CoverAndLoad(const char* sceneName);
};
