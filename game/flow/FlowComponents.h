// Makes the scene-flow components (loaders, fader, scene changes, loading screens) and the
// platform-service managers of the intro scene readable from scene and prefab documents.
#pragma once

void RegisterFlowComponents();
