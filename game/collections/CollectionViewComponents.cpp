// Registration of the collections view's components.
#include "game/collections/CollectionViewComponents.h"

#include "engine/core/Document.h"
#include "game/collections/CellPoolSetting.h"
#include "game/collections/CharacterCollectionConverter.h"
#include "game/collections/CharacterCollectionPool.h"
#include "game/collections/CharacterCollectionPopUpBehaviour.h"
#include "game/collections/CollectionController.h"
#include "game/collections/CollectionSpawner.h"
#include "game/collections/PartIMGCollectionConverter.h"
#include "game/collections/PartsCollectionPool.h"

// Registers the view's controller, spawner, cell converters, layout setting, popup settings, pools
// and pool items with the engine's ComponentRegistry. This has to run before a document that uses
// one of them is built. A new component of the view that documents are to hold needs its own line
// here.
void RegisterCollectionViewComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<CollectionController>();
    ComponentRegistry::Register<CollectionSpawner>();
    ComponentRegistry::Register<CharacterCollectionConverter>();
    ComponentRegistry::Register<PartIMGCollectionConverter>();
    ComponentRegistry::Register<CellPoolSetting>();
    ComponentRegistry::Register<CharacterCollectionPopUpBehaviour>();
    // From the pool headers the pools and their items are registered; the record classes
    // CharacterCollectionObject and PartsCollectionObject are not.
    ComponentRegistry::Register<CharacterCollectionPool>();
    ComponentRegistry::Register<CharacterCollectionItem>();
    ComponentRegistry::Register<PartsCollectionPool>();
    ComponentRegistry::Register<PartsCollectionItem>();
}
