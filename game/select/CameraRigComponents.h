// Registers the camera rigs' component types so scene and prefab documents can name them.
#pragma once

void RegisterCameraRigComponents();
