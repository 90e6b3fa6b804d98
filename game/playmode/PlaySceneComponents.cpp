// Registration of the play scene's components.
#include "game/playmode/PlaySceneComponents.h"

#include "engine/core/Document.h"
#include "game/collections/UIBuyMarkCheckPopUp.h"
#include "game/collections/UIPopupUnlockMark.h"
#include "game/playmode/CamExchangeCutScene.h"
#include "game/playmode/ClearPlaymodeSettingBehaviour.h"
#include "game/playmode/NavMeshComtroller.h"
#include "game/playmode/PlayModeCameraSetting.h"
#include "game/playmode/PlayModeController.h"
#include "game/playmode/PlayModeManager.h"
#include "game/playmode/PlayModeTouchZoom.h"
#include "game/playmode/PlayerCamera.h"
#include "game/playmode/PlaymodeActionBtnBehaviour.h"
#include "game/playmode/PlaymodeCharacterTransform.h"
#include "game/playmode/StageAdPause.h"
#include "game/playmode/UIPopUpClearPlaymode.h"
#include "game/playmode/playCameraController.h"
#include "game/rewards/Mark.h"
#include "game/rewards/MarkArrowBehaviour.h"
#include "game/rewards/MarkController.h"

// Makes the component types of the play scene known to the component registry, one call per type.
// The function keeps no state of its own, and no call uses the result of another. It covers the
// stage driver, the cameras, the character transform, the marks and the clear popup. The robots
// and their input components are not registered here.
void RegisterPlaySceneComponents() {
    using engine::ComponentRegistry;
    // The type is given only as a template argument, so a new entry also needs its header included
    // above. A component missing from this list is not registered by this function, even if its
    // class compiles and its header is included.
    ComponentRegistry::Register<PlayModeController>();
    ComponentRegistry::Register<PlayModeManager>();
    ComponentRegistry::Register<StageAdPause>();
    ComponentRegistry::Register<NavMeshComtroller>();
    ComponentRegistry::Register<CamExchangeCutScene>();
    ComponentRegistry::Register<PlaymodeCharacterTransform>();
    ComponentRegistry::Register<PlaymodeActionBtnBehaviour>();
    ComponentRegistry::Register<playCameraController>();
    ComponentRegistry::Register<PlayerCamera>();
    ComponentRegistry::Register<PlayModeCameraSetting>();
    ComponentRegistry::Register<PlayModeTouchZoom>();
    ComponentRegistry::Register<ClearPlaymodeSettingBehaviour>();
    ComponentRegistry::Register<UIPopUpClearPlaymode>();
    ComponentRegistry::Register<Mark>();
    ComponentRegistry::Register<MarkController>();
    ComponentRegistry::Register<MarkArrowBehaviour>();
    ComponentRegistry::Register<UIPopupUnlockMark>();
    ComponentRegistry::Register<UIBuyMarkCheckPopUp>();
}
