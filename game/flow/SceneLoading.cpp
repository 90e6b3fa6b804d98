// Background scene loads with held activation, and the percentage text of the loading panel.
#include "game/flow/SceneLoading.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"

// Formats percentages for the loading panel and loads a scene in the background, holding back its
// activation until the load is nearly complete.
std::string PercentText(int percent) {
    return std::to_string(percent) + "%";
}

int ProgressPercent(float progress) {
    // Rounds down, so 0.999 gives 99 and 100 appears only at full progress.
    return static_cast<int>(std::floor(progress * 100.0f));
}

engine::Coroutine ILoadSceneInBackground(std::string sceneName) {
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(sceneName);
    if (!load) {
        engine::Debug::LogError("scene load: \"" + sceneName + "\" could not be started");
        co_return;
    }
    // Held back before the first wait, so the scene cannot take over early.
    load->allowSceneActivation = false;
    while (!load->isDone()) {
        // From 0.9 on the scene may activate; the loop keeps waiting until the operation reports
        // that it is done.
        if (load->progress() >= 0.9f) load->allowSceneActivation = true;
        co_await engine::NextFrame{};
    }
}
