// Registers the play scene's components (stage driver, cameras, transform, marks, clear) with the
// document reader.
#pragma once

void RegisterPlaySceneComponents();
