// Registers the select hub's component types so scene and prefab documents can name them.
#pragma once

void RegisterSelectComponents();
