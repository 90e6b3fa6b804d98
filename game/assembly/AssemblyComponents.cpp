// Registers the assembly puzzle's component types.
#include "game/assembly/AssemblyComponents.h"

#include "engine/core/Document.h"
#include "game/assembly/AssemblyPartSpawner.h"
#include "game/assembly/CharacterCheck.h"
#include "game/assembly/CharacterClonePool.h"
#include "game/assembly/CharacterDragDrop.h"
#include "game/assembly/CharacterLineDrawBehaviour.h"
#include "game/assembly/CharacterPieceIMGPool.h"
#include "game/assembly/CharacterPiecePool.h"
#include "game/assembly/CharacterPuzzleManager.h"
#include "game/assembly/PartIMGConverter.h"
#include "game/assembly/Piece.h"
#include "game/assembly/PuzzleScroll.h"
#include "game/assembly/UIBuyAssemblyPartCheckPopUp.h"
#include "game/assembly/UIClearAssemblyPopup.h"
#include "game/collections/UIPopupUnlockAssemblyPart.h"

// Adds the puzzle's component types to the engine's registry, a step that has to come before any
// document naming one of them is built. Behaviours, popups, pools and pool items all go through
// the same call, one type at a time.
void RegisterAssemblyComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<CharacterPuzzleManager>();
    ComponentRegistry::Register<AssemblyPartSpawner>();
    ComponentRegistry::Register<CharacterDragDrop>();
    ComponentRegistry::Register<CharacterCheck>();
    ComponentRegistry::Register<CharacterLineDrawBehaviour>();
    ComponentRegistry::Register<PuzzleScroll>();
    ComponentRegistry::Register<Piece>();
    ComponentRegistry::Register<PartIMGConverter>();
    ComponentRegistry::Register<UIBuyAssemblyPartCheckPopUp>();
    ComponentRegistry::Register<UIClearAssemblyPopup>();
    // This popup belongs to the collections folder but is registered here with the puzzle's types.
    ComponentRegistry::Register<UIPopupUnlockAssemblyPart>();
    // From here on each pool type is followed by the item type its instances carry.
    // AssemblyPartSpawner adds the clone and piece ones itself when a prefab or model lacks them.
    ComponentRegistry::Register<CharacterPiecePool>();
    ComponentRegistry::Register<CharacterPieceItem>();
    ComponentRegistry::Register<CharacterClonePool>();
    ComponentRegistry::Register<CharacterCloneItem>();
    ComponentRegistry::Register<CharacterPieceIMGPool>();
    ComponentRegistry::Register<CharacterPieceIMGItem>();
}
