// Makes the render components readable from scene documents under their type names.
#pragma once

namespace engine {

// Registers Camera, Light, MeshFilter, MeshRenderer, SpriteRenderer and LineRenderer.
void RegisterRenderComponents();

}  // namespace engine
