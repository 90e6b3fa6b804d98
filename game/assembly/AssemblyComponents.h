// Registers the assembly puzzle's component types so scene and prefab documents can name them.
#pragma once

void RegisterAssemblyComponents();
