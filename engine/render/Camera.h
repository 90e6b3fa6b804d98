// Camera: draws the layers in its culling mask into the screen or a render texture, and converts
// between world, screen (pixels, origin bottom-left) and viewport (0..1) coordinates. A camera
// looks along its own +z with +y up; screen and world conversions are the same in every backend.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/math/Math.h"
#include "engine/render/Ray.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    // --- settings ---
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Cameras draw in increasing depth; render-texture cameras before screen cameras.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.49f, 0.71f, 0.93f, 1.0f};
    uint32_t cullingMask = LayerMask::Everything;
    // Normalised viewport rectangle within the target.
    Rect rect{0, 0, 1, 1};
    // Draw into this texture instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    // With a target texture: draw only in frames where something drawn samples that texture (a
    // picture on a card scrolled out of view keeps its last frame). Off: draw every frame, so the
    // texture can be read back.
    bool drawsOnlyWhenShown = false;

    void Fields(FieldVisitor& v) override;

    // --- target ---
    // The viewport in target pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // Size of the target: the render texture, else the screen.
    Vector2 targetSize() const;

    // --- matrices (OpenGL clip space; the view matrix flips z) ---
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const { return glm::inverse(worldToCameraMatrix()); }
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // --- conversions; a point's z is its distance in front of the camera in world units ---
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // A ray from the near plane through the point (z is ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3(screen, 0)); }
    Ray ViewportPointToRay(Vector3 viewport) const;

    // The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* main();
    // Every enabled camera on an active object, in drawing order.
    static std::vector<Camera*> allCameras();
};

}  // namespace engine
