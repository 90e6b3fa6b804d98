// Registers the assembly scene controller's component types.
#include "game/assembly/AssemblySceneComponents.h"

#include "engine/core/Document.h"

void RegisterAssemblySceneComponents() {}
