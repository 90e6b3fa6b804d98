// A stand-alone loading screen: its bar fills in about one second, then the screen hides itself.
// It loads nothing.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/flow/UiWidgets.h"

class LoadingSceneManager : public engine::Behaviour {
public:
    engine::Ref<widgets::Slider> slider;
    std::string sceneName;
    engine::Ref<widgets::Text> persent;
    engine::Ref<engine::GameObject> button;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

private:
    engine::Coroutine ILoading();
};
