// Registers the assembly scene controller's component types.
#include "game/assembly/AssemblySceneComponents.h"

#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "game/assembly/AssemblyController.h"
#include "game/assembly/ChangeAssemblyButton.h"
#include "game/assembly/CharacterPuzzleManager.h"
#include "game/assembly/CheckSkipEnableBehaviour.h"
#include "game/assembly/PublicAni.h"
#include "game/assembly/UISelectAssemblyCheckPopup.h"
#include "game/assembly/UISkipCheckPopUp.h"
#include "game/ui/UICanvasMainBehaviour.h"

// Makes six component types known to the component registry and gives the main canvas its way to
// skip the open puzzle. The skip callback looks up the puzzle instance when it runs, not when it
// is installed, so registration may come before any puzzle exists and later scenes need no new
// callback. With no puzzle at that moment it only logs an error.
void RegisterAssemblySceneComponents() {
    engine::ComponentRegistry::Register<AssemblyController>();
    engine::ComponentRegistry::Register<CheckSkipEnableBehaviour>();
    engine::ComponentRegistry::Register<UISkipCheckPopUp>();
    engine::ComponentRegistry::Register<ChangeAssemblyButton>();
    engine::ComponentRegistry::Register<UISelectAssemblyCheckPopup>();
    engine::ComponentRegistry::Register<PublicAni>();
    // The main canvas's confirmed skip completes the puzzle of the scene that is open.
    UICanvasMainBehaviour::SkipPuzzle = [] {
        if (CharacterPuzzleManager* puzzle = CharacterPuzzleManager::Instance)
            puzzle->SkipPuzzle();
        else
            engine::Debug::LogError("UICanvasMainBehaviour: no assembly puzzle to skip");
    };
}
