// Close-all of popups.
#include "game/ui/UIManager.h"

void UIManager::CloseAllPopup() {
    if (OnPopupClosed.HasListeners()) OnPopupClosed.Invoke();
}
