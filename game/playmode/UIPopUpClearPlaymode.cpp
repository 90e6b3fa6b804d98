// UIPopUpClearPlaymode: the clear popup's home button.
#include "game/playmode/UIPopUpClearPlaymode.h"

#include "engine/core/Debug.h"
#include "game/flow/SceneChangeManager.h"

// Exposes the popup's calls by name and hands the home click to SceneChangeManager, which does the
// scene change; without that manager the click just logs an error.
void UIPopUpClearPlaymode::Methods(engine::MethodTable& t) {
    t.Add("Init", &UIPopUpClearPlaymode::Init);
    t.Add("ClickHome", &UIPopUpClearPlaymode::ClickHome);
}

void UIPopUpClearPlaymode::ClickHome() {
    if (SceneChangeManager* changer = SceneChangeManager::Instance.get())
        changer->SelectSceneButton();
    else
        engine::Debug::LogError("UIPopUpClearPlaymode: no SceneChangeManager to go home");
}
