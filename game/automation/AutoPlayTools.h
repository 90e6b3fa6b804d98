// Small look-ups the automated player's road shares: robot names for its lines, active objects,
// whether a fade covers the screen, and where on screen a point of the world is.
#pragma once

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "game/ui/UIPopupBehaviour.h"

namespace autoplay {

// "MaxDino (1)".
std::string RobotName(int characterId);
// The object at `path` when it is active in the hierarchy, else nullptr.
engine::GameObject* ActiveObject(const std::string& path);
// The black or the loading panel covers the screen (a scene change or a fade is running).
bool ScreenCovered();
// The first active button (a `widgets::Button`) under `root`, preferring one whose object has one
// of the usual confirming names.
engine::GameObject* ConfirmButtonUnder(engine::GameObject* root);
// Inside the screen with a margin of `margin` pixels.
bool OnScreen(engine::Vector2 point, float margin = 8);
engine::Vector2 ScreenSize();

// The alert that tells a parent progress cannot be saved, when it shows now.
UIPopupBehaviour* OpenSaveProblemNotice();

// The popup that shows now and whose own component is a T, or nullptr.
template <class T>
UIPopupBehaviour* OpenPopupWith() {
    for (engine::GameObject* root : engine::detail::AllRootObjects())
        for (T* part : root->GetComponentsInChildren<T>(true)) {
            auto* popup = part->gameObject()->template GetComponent<UIPopupBehaviour>();
            if (popup && popup->root && popup->root->activeInHierarchy()) return popup;
        }
    return nullptr;
}

}  // namespace autoplay
