// GLSL sources of the GL backend's programs.
#pragma once

namespace engine::glsl {

extern const char* const kMeshVertex;
extern const char* const kLitFragment;  // defines: SPECULAR, DITHER
extern const char* const kUnlitFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;

}  // namespace engine::glsl
