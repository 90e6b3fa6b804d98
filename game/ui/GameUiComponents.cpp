// Registration of the game's UI components.
#include "game/ui/GameUiComponents.h"

#include "engine/core/Document.h"
#include "game/ui/AlertUi.h"
#include "game/ui/AlphaChangeBackground.h"
#include "game/ui/ParentalGate.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SceneStartController.h"
#include "game/ui/SetUIAnimator.h"
#include "game/ui/UIButton.h"
#include "game/ui/UICanvasAwakeDisableBehaviour.h"
#include "game/ui/UICanvasButtonBehaviour.h"
#include "game/ui/UICanvasMainBehaviour.h"
#include "game/ui/UIHomeCheckPopup.h"
#include "game/ui/UIIcon.h"
#include "game/ui/UIIconSwapper.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopupAd.h"
#include "game/ui/UIPopupAlert.h"
#include "game/ui/UIPopupBehaviour.h"
#include "game/ui/UIPopupSetting.h"
#include "game/ui/UISettingManger.h"
#include "game/ui/UIUpdataItem.h"

// Adds the game's UI component types to the registry, one template call per type and none
// depending on another's result. The template is given the type itself, so each component's header
// is included above, and a new component needs both its include and its line here.
void RegisterGameUiComponents() {
    engine::ComponentRegistry::Register<PopupManager>();
    engine::ComponentRegistry::Register<UIManager>();
    // ParentalGate::Ask gets its popup as this type from PopupManager and then searches it for the
    // gate part, so the gate relies on these types together.
    engine::ComponentRegistry::Register<UIPopupBehaviour>();
    engine::ComponentRegistry::Register<UIPopupAlert>();
    engine::ComponentRegistry::Register<UIPopupAd>();
    engine::ComponentRegistry::Register<UIHomeCheckPopup>();
    engine::ComponentRegistry::Register<UIIcon>();
    engine::ComponentRegistry::Register<AlertUi>();
    engine::ComponentRegistry::Register<SceneStartController>();
    engine::ComponentRegistry::Register<UICanvasMainBehaviour>();
    engine::ComponentRegistry::Register<UIButton>();
    engine::ComponentRegistry::Register<UICanvasButtonBehaviour>();
    engine::ComponentRegistry::Register<UICanvasAwakeDisableBehaviour>();
    engine::ComponentRegistry::Register<UISettingManger>();
    engine::ComponentRegistry::Register<SetUIAnimator>();
    engine::ComponentRegistry::Register<AlphaChangeBackground>();
    engine::ComponentRegistry::Register<UIIconSwapper>();
    engine::ComponentRegistry::Register<UIPopupSetting>();
    // If no popup part of this type can be found, ParentalGate::Ask logs an error and the guarded
    // action does not run.
    engine::ComponentRegistry::Register<ParentalGate>();
    engine::ComponentRegistry::Register<UIUpdataItem>();
}
