// Registers the select hub's component types.
#include "game/select/SelectComponents.h"

#include "engine/core/Document.h"
#include "game/collections/UIPopupUnlockCharacter.h"
#include "game/select/CameraConverter.h"
#include "game/select/CameraPool.h"
#include "game/select/CameraSpawner.h"
#include "game/select/CarCharacterSelectPool.h"
#include "game/select/CellPool.h"
#include "game/select/CharacterSelectPool.h"
#include "game/select/CharacterSelectScroll.h"
#include "game/select/CharacterSelectSpawner.h"
#include "game/select/OldListPanels.h"
#include "game/select/Map.h"
#include "game/select/IntroShowcase.h"
#include "game/select/MapSelectScroll.h"
#include "game/select/SelectCarCharacterConverter.h"
#include "game/select/SelectCharacerImageConverter.h"
#include "game/select/SelectCharacterController.h"
#include "game/select/SelectCharacterConverter.h"
#include "game/select/SelectController.h"
#include "game/select/SubCameraController.h"
#include "game/select/SwipeScroll.h"
#include "game/select/SwipeScrollBehaviour.h"
#include "game/select/SwipeScrollStretch.h"
#include "game/select/UIMoveCharacterPopUp.h"
#include "game/world/MapPool.h"
#include "game/world/SelectMapConverter.h"

// Makes one registry call per component type, with the type itself as the template argument, so
// each type must be declared by a header included above. It keeps no state of its own and reports
// nothing back to the caller. A new hub component needs both its header and a line here.
void RegisterSelectComponents() {
    using engine::ComponentRegistry;
    // This and the next two are the hub's singletons: SelectController reaches the other two
    // through their Instance at Start and logs an error for either one that is absent.
    ComponentRegistry::Register<SelectController>();
    ComponentRegistry::Register<SelectCharacterController>();
    ComponentRegistry::Register<SubCameraController>();
    ComponentRegistry::Register<CameraSpawner>();
    ComponentRegistry::Register<CameraConverter>();
    ComponentRegistry::Register<CameraPool>();
    ComponentRegistry::Register<CameraItem>();
    ComponentRegistry::Register<CharacterSelectSpawner>();
    ComponentRegistry::Register<CharacterSelectPool>();
    ComponentRegistry::Register<CharacterSelectItem>();
    ComponentRegistry::Register<CarCharacterSelectPool>();
    ComponentRegistry::Register<CarCharacterSelectItem>();
    ComponentRegistry::Register<CellPool>();
    ComponentRegistry::Register<CellItem>();
    ComponentRegistry::Register<MapPool>();
    ComponentRegistry::Register<SelectMapConverter>();
    // The cell works with the two model views' and the stage's objects, which it finds through the
    // line-up's lists.
    ComponentRegistry::Register<SelectCharacerImageConverter>();
    // Only the two concrete model views are registered; their shared base, ShowcaseModelView, is
    // not. The same goes for SelectCharacterTriggerBehaviour, which is abstract and cannot be
    // created by itself.
    ComponentRegistry::Register<SelectCharacterConverter>();
    ComponentRegistry::Register<SelectCarCharacterConverter>();
    ComponentRegistry::Register<UIMoveCharacterPopUp>();
    ComponentRegistry::Register<IntroShowcase>();
    ComponentRegistry::Register<SwipeScroll>();
    ComponentRegistry::Register<SwipeScrollStretch>();
    ComponentRegistry::Register<SwipeScrollBehaviour>();
    ComponentRegistry::Register<CharacterSelectScroll>();
    ComponentRegistry::Register<MapSelectScroll>();
    ComponentRegistry::Register<Map>();
    ComponentRegistry::Register<CharacterScroll>();
    ComponentRegistry::Register<CharacterScrollMap>();
    ComponentRegistry::Register<UIItemSelectCharacter>();
    ComponentRegistry::Register<SelectTheme>();
    // This popup's header lies under game/collections, yet the type is registered with the hub's.
    ComponentRegistry::Register<UIPopupUnlockCharacter>();
}
