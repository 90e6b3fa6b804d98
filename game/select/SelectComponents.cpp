// Registers the select hub's component types.
#include "game/select/SelectComponents.h"

#include "engine/core/Document.h"

void RegisterSelectComponents() {}
