// UiSystem: the UI's place in the frame loop. At frame start it reads the pointers and delivers
// pointer events (the event system); after LateUpdate it lays every canvas out (canvas scaling,
// size fitters, layout groups, rect transforms onto Transforms, masks); at render it builds each
// canvas's UiMesh and hands the meshes to the renderer.
//
// Pointer ray casts go through every canvas: a hit is an active, enabled graphic with
// raycastTarget set, under no canvas group that blocks ray casts, inside every mask above it.
// Hits come in draw order from the top: higher canvas sort keys first, then later-drawn elements.
//
// Event delivery (per pointer): at a press, enter/exit runs first, then down goes to the first
// object from the hit upward with a down handler (or a click handler), and a potential drag is
// initialised on the first with a drag handler. While held, moves update enter/exit, and after
// pixelDragThreshold the drag begins (a press on another object then gets its up and loses its
// click). At release: up, then click when the release is over the object that took the press,
// then end-drag. A touch leaves at release (exit); the mouse stays and keeps hovering.
//
// Touch targets: small fingers need targets of at least minTouchTargetMillimetres (15 mm, about
// 95 dp where 1 dp = 1/160 inch; 15 / 25.4 x dpi screen pixels). An interactive element (one with
// a down, click or drag handler) drawn smaller than that takes presses within that size around its
// centre, when the press hits no interactive element exactly. SmallTouchTargets() lists the
// interactive elements smaller than the rule on the current screen, for checking a layout.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/EventData.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/PointerSource.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;
namespace UI {
class Graphic;
class LayoutGroup;
class ContentSizeFitter;
}  // namespace UI

// One canvas's drawing for a frame.
struct CanvasDrawList {
    Canvas* canvas = nullptr;
    int sortKey = 0;
    Rect pixelRect;
    UiMesh mesh;
};

class UiSystem final : public EngineSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;
    // The UI system of the current engine, or nullptr.
    static UiSystem* Current();

    // --- pointers ---
    // The source read at each frame start (not owned); the engine Input unless set, nullptr
    // reads no pointers.
    void SetPointerSource(PointerSource* source) { source_ = source; }
    // Back to reading the engine Input.
    void UseInputPointers() { source_ = &inputSource_; }
    PointerSource* pointerSource() const { return source_; }
    // Movement (screen pixels) before a press turns into a drag. Scaled from 10 px at 160 dpi.
    float pixelDragThreshold() const;
    // The primary pointer (first touch, else the mouse) as of this frame's start.
    struct PrimaryPointer {
        bool present = false;
        bool wentDown = false;
        bool held = false;
        bool wentUp = false;
        Vector2 position{0};
    };
    const PrimaryPointer& primaryPointer() const { return primary_; }
    // Event state of a pointer, or nullptr when it is not present.
    const PointerEventData* GetPointerEventData(int pointerId) const;

    // --- ray casts ---
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    // Minimum touch-target size (see above); 0 switches the widening off.
    float minTouchTargetMillimetres = 15.0f;
    float MinTouchTargetPixels() const;
    // Interactive elements drawn smaller than the minimum touch target, as of the last layout.
    std::vector<GameObject*> SmallTouchTargets();
    // Whether any hit's object lies on a layer in the mask.
    bool IsPointerOverLayers(Vector2 screenPosition, uint32_t layerMask);

    // --- layout and drawing ---
    // Lays out every canvas now (to read laid-out positions in the same frame).
    void ForceUpdateCanvases();
    // Builds the canvases' meshes now (OnRender does this each frame).
    void BuildDrawLists();
    // The meshes of the last render, in drawing order (lowest sort key first).
    const std::vector<CanvasDrawList>& drawLists() const { return drawLists_; }
    // Called at render with the meshes; none draws nothing.
    std::function<void(const std::vector<CanvasDrawList>&)> submit;
    // Off while a UiRenderer builds the meshes itself when the renderer collects its overlays.
    bool buildAtRender = true;
    // Number of layout passes so far.
    int64_t layoutPasses() const { return layoutPasses_; }

    void OnFrameStart() override;
    void OnLayout() override;
    void OnRender() override;
    void OnObjectDestroyed(Object* object) override;

private:
    struct Node {
        GameObject* gameObject = nullptr;
        RectTransform* rect = nullptr;
        UI::Graphic* graphic = nullptr;
        UI::LayoutGroup* group = nullptr;
        UI::ContentSizeFitter* fitter = nullptr;
        bool mask = false;
        int parent = -1;
        int drawList = 0;
        float alpha = 1.0f;
        bool blocksRaycasts = true;
        std::optional<Rect> clip;
        // The element's screen rectangle and whether it is an exact one (no rotation).
        Rect worldRect;
        bool axisAligned = true;
        bool interactive = false;
    };
    struct PointerState {
        PointerEventData data;
        bool seen = false;
    };

    void BuildNodes();
    void AddSubtree(GameObject* object, int parent, int drawList, float alpha, bool blocks);
    void Layout();
    void ProcessPointer(PointerEventData& data, const PointerSample& sample, bool wasPressed);
    void ReleasePointer(PointerEventData& data, GameObject* currentOver);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    void ValidateNodes();
    bool IsInteractive(GameObject* object) const;
    const Node* WidenedHit(Vector2 screen) const;

    Engine& engine_;
    InputPointerSource inputSource_;
    PointerSource* source_ = &inputSource_;
    std::vector<PointerSample> samples_;
    std::map<int, PointerState> pointers_;
    PrimaryPointer primary_;
    std::vector<Node> nodes_;
    std::vector<CanvasDrawList> drawLists_;
    bool nodesValid_ = false;
    int64_t layoutPasses_ = 0;
};

}  // namespace engine
