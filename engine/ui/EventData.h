// Pointer events: what a pointer hit, where it is, and the handler interfaces a component
// implements to receive down, up, click, enter, exit and the three drag events.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Canvas;
namespace UI {
class Graphic;
}

// The mouse is pointer -1; touches are 0, 1, ...
inline constexpr int kMousePointerId = -1;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    UI::Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    int sortKey = 0;  // canvas order
    int depth = 0;    // draw index within the frame (higher draws later, on top)
    Vector2 screenPosition{0};
    Vector3 worldPosition{0};
    bool isValid() const { return gameObject != nullptr; }
};

struct PointerEventData {
    int pointerId = kMousePointerId;
    Vector2 position{0};       // screen pixels, origin bottom-left
    Vector2 delta{0};          // since the previous frame
    Vector2 pressPosition{0};  // where the press began
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;     // the object the pointer is over (entered last)
    Ref<GameObject> pointerPress;     // the object that took the press
    Ref<GameObject> rawPointerPress;  // the object hit at the press
    Ref<GameObject> pointerDrag;      // the object receiving drag events
    std::vector<Ref<GameObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool pressed = false;
    int clickCount = 0;
    bool isMouse() const { return pointerId == kMousePointerId; }
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// Runs at the press on the object that will receive drags (before any drag starts).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
