// The stand-alone loading screen's one-second bar.
#include "game/flow/LoadingSceneManager.h"

#include "engine/core/Time.h"
#include "game/flow/UiWidgets.h"

void LoadingSceneManager::Fields(engine::FieldVisitor& v) {
    MARVASK_FIELD(v, slider);
    MARVASK_FIELD(v, sceneName);
    MARVASK_FIELD(v, persent);
    MARVASK_FIELD(v, button);
}

void LoadingSceneManager::Start() {
    if (button) button->SetActive(false);
    StartCoroutine(ILoading());
}

engine::Coroutine LoadingSceneManager::ILoading() {
    // The bar's own maximum clamps the last step, so the value lands on 1.
    while (slider != nullptr && slider->value() < 1.0f) {
        slider->SetValue(slider->value() + engine::Time::deltaTime());
        co_await engine::NextFrame{};
    }
    gameObject()->SetActive(false);
}
