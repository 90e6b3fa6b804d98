// Canvas: the root of a tree of UI elements, drawn over the screen (overlay) or over a camera's
// view (camera space), ordered by sorting order. A camera-space canvas covers its camera's
// viewport and draws after the 3D scene, below every overlay canvas; it is laid out in screen
// pixels like an overlay (it is not placed in the 3D world). CanvasScaler picks the canvas's scale from a
// reference resolution so one layout serves a 4:3 tablet and a 20:9 phone alike.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/ui/UiScreen.h"

namespace engine {

class RectTransform;
class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Higher orders draw on top and are hit first. A nested canvas uses its own order only with
    // overrideSorting; otherwise it draws as part of its parent canvas.
    int sortingOrder = 0;
    bool overrideSorting = false;
    // Camera space: the camera whose viewport the canvas covers (the whole screen when unset) and
    // the plane distance, kept for documents.
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;
    // Screen pixels per canvas unit (1 without a CanvasScaler).
    float scaleFactor() const { return rootCanvas()->scaleFactor_; }
    // The screen area the canvas covers, in pixels.
    Rect pixelRect() const { return rootCanvas()->pixelRect_; }
    // The canvas size in canvas units.
    Vector2 size() const;
    // Sorting key between canvases: camera-space canvases below every overlay canvas.
    int sortKey() const;
    // Screen pixels to the root canvas's world space (overlay world space is screen pixels).
    Vector3 ScreenToWorld(Vector2 screen) const;

    // Sizes and places a root canvas for the screen (the layout pass calls this each frame).
    void UpdateRootPlacement(const ScreenMetrics& screen);

    // Every enabled canvas on an active object (roots and nested), in the order they were enabled.
    static const std::vector<Canvas*>& allCanvases();

private:
    float scaleFactor_ = 1.0f;
    Rect pixelRect_{0, 0, 0, 0};
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Behaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    // ConstantPixelSize: the fixed scale.
    float scaleFactor = 1.0f;
    // ScaleWithScreenSize: the resolution the layout was made for.
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 follows the width, 1 the height, between blends the two (in log space).
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;

    // The scale for a screen area of this size.
    float ComputeScaleFactor(Vector2 screenSize) const;
    void Fields(FieldVisitor& v) override;
};

// Fades a subtree and controls whether its widgets react and whether it takes pointer hits.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the walk up: groups above this one are not applied.
    bool ignoreParentGroups = false;

    void Fields(FieldVisitor& v) override;

    // The combined effect of the enabled groups on an object and above it.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Resolve(const GameObject* object);
};

}  // namespace engine
