// RenderSettings: the scene's environment lighting — ambient light (from the sky, three colours or
// one), the sky material, and the soft rim term that keeps shapes readable against the background.
#pragma once

#include <memory>

#include "engine/math/Math.h"

namespace engine {

class Material;

enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3 };

// The three ambient colours the shaders use (already multiplied by the intensity).
struct AmbientLight {
    Color sky;
    Color equator;
    Color ground;
};

class RenderSettings {
public:
    static AmbientMode ambientMode;
    static Color ambientSkyColor;
    static Color ambientEquatorColor;
    static Color ambientGroundColor;
    static float ambientIntensity;
    // In AmbientMode::Skybox, the share of the sky's colours that reaches surfaces as ambient light.
    static float skyAmbientStrength;
    // Strength of the rim light on silhouettes (0 turns it off).
    static float rimStrength;
    // Screen pixels per triangle that a mesh's level of detail aims for (0: always full detail).
    static float lodPixelsPerTriangle;
    // Drawn by cameras that clear with CameraClearFlags::Skybox (nullptr: their background colour).
    static std::shared_ptr<Material> skybox;

    // Re-reads the ambient colours from the sky material (after changing it or its transition).
    static void UpdateEnvironment();
    // The ambient light in effect.
    static AmbientLight ambient();
    // Back to the friendly defaults (a new render system does this).
    static void Reset();
};

}  // namespace engine
