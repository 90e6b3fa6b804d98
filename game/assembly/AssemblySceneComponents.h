// Registers the assembly scene controller's component types so scene and prefab documents can name them.
#pragma once

void RegisterAssemblySceneComponents();
