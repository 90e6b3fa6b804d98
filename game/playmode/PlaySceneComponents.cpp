// Registration of the play scene's components.
#include "game/playmode/PlaySceneComponents.h"

#include "engine/core/Document.h"
#include "game/playmode/PlayModeManager.h"
#include "game/playmode/PlaymodeCharacterTransform.h"
#include "game/playmode/playCameraController.h"
#include "game/rewards/Mark.h"
#include "game/rewards/MarkController.h"

void RegisterPlaySceneComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<PlayModeManager>();
    ComponentRegistry::Register<PlaymodeCharacterTransform>();
    ComponentRegistry::Register<playCameraController>();
    ComponentRegistry::Register<Mark>();
    ComponentRegistry::Register<MarkController>();
}
