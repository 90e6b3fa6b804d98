// Registers the assembly puzzle's component types.
#include "game/assembly/AssemblyComponents.h"

#include "engine/core/Document.h"

void RegisterAssemblyComponents() {}
