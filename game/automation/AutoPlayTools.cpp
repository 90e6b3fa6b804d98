// Look-ups shared by the automated player's road.
#include "game/automation/AutoPlayTools.h"

#include "engine/core/GameObject.h"
#include "engine/loc/Localization.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Selectable.h"
#include "game/data/DataManager.h"
#include "game/flow/ScreenFaderManager.h"
#include "game/ui/SaveProblemNotice.h"
#include "game/ui/UIPopupAlert.h"

namespace autoplay {

// A row whose id is 0 counts as no robot, so the plain word stands in for its name: an unknown id
// 7 reads "robot (7)".
std::string RobotName(int characterId) {
    CharacterData row =
        DataManager::Instance ? DataManager::Instance->GetCharacterDataById(characterId) : CharacterData{};
    std::string mode = row.modeNum == 0 ? "Dino" : "Car";
    return (row.id ? row.devName + mode : std::string("robot")) + " (" + std::to_string(characterId) + ")";
}

engine::GameObject* ActiveObject(const std::string& path) {
    engine::GameObject* g = engine::GameObject::Find(path);
    return g && g->activeInHierarchy() ? g : nullptr;
}

bool ScreenCovered() {
    auto* fader = Pellix::Manager::ScreenFaderManager::Instance.get();
    // No fader means nothing covers the screen, so a wait for a fade-in ends at once.
    if (!fader) return false;
    // Either panel is enough. The small threshold lets the last trace of a fade count as gone: an
    // alpha of 0.0005 no longer covers.
    for (widgets::CanvasGroup* group : {fader->blackCanvasGroup.get(), fader->loadingCanvasGroup.get()})
        if (group && group->gameObject()->activeInHierarchy() && group->alpha > 0.001f) return true;
    return false;
}

engine::GameObject* ConfirmButtonUnder(engine::GameObject* root) {
    if (!root) return nullptr;
    static const char* const kConfirming[] = {"Confirm", "Ok", "OK", "Yes", "Play", "Close"};
    std::vector<engine::UI::Button*> buttons = root->GetComponentsInChildren<engine::UI::Button>();
    // The order of the names outranks the order of the children: with "Close" before "Ok" in the
    // hierarchy, "Ok" is still returned. Names must match exactly, which is why both spellings of
    // it are listed.
    for (const char* name : kConfirming)
        for (engine::UI::Button* b : buttons)
            if (b->isActiveAndEnabled() && b->gameObject()->name == name) return b->gameObject();
    for (engine::UI::Button* b : buttons)
        if (b->isActiveAndEnabled()) return b->gameObject();
    return nullptr;
}

UIPopupBehaviour* OpenSaveProblemNotice() {
    UIPopupBehaviour* popup = OpenPopupWith<UIPopupAlert>();
    UIPopupAlert* alert = popup ? popup->FindPopupPart<UIPopupAlert>() : nullptr;
    // The notice is an ordinary alert, recognised only by its text in the current language. An
    // open alert with another message gives nullptr.
    bool notice = alert && alert->messageText &&
                  alert->messageText->text == engine::Localization::GetTranslation(SaveProblemNotice::kMessageTerm);
    return notice ? popup : nullptr;
}

engine::Vector2 ScreenSize() {
    return engine::Vector2(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}

bool OnScreen(engine::Vector2 p, float margin) {
    engine::Vector2 size = ScreenSize();
    // Both edges are included: at a width of 1920 and a margin of 8, x may run from 8 to 1912.
    return p.x >= margin && p.y >= margin && p.x <= size.x - margin && p.y <= size.y - margin;
}

}  // namespace autoplay
