// Makes the UI component types readable from scene and prefab documents.
#pragma once

namespace engine {

void RegisterUiComponents();

}  // namespace engine
