// The global close-all of popups: every enabled popup hides when OnPopupClosed is raised.
#pragma once

#include "engine/core/Event.h"
#include "game/foundation/Singleton.h"

class UIManager : public Pellix::Util::PersistentSingleton<UIManager> {
public:
    using PopupClosedHandler = engine::Event<void()>;
    static inline PopupClosedHandler OnPopupClosed;

    // Hides every popup whose component is enabled (each runs its pending action once).
    static void CloseAllPopup();
    static void Methods(engine::MethodTable& t) { t.Add("CloseAllPopup", &UIManager::CloseAllPopupByName); }

private:
    void CloseAllPopupByName() { CloseAllPopup(); }
};
