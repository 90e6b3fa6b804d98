// Registration of the game-data managers with the engine's component registry.
#include "game/data/DataComponents.h"

#include "engine/core/Document.h"
#include "game/data/CharacterManager.h"
#include "game/data/DataManager.h"
#include "game/data/SLManager.h"
#include "game/data/UserManager.h"

void RegisterDataComponents() {
    engine::ComponentRegistry::Register<DataManager>();
    engine::ComponentRegistry::Register<UserManager>();
    engine::ComponentRegistry::Register<SLManager>();
    engine::ComponentRegistry::Register<CharacterManager>();
}
