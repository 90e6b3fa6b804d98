// TouchController: the gate that decides whether touches and drags count — not while the pointer
// is over a blocking interface element (a layer in overLayerMask) and not during a zoom.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"

class TouchController : public engine::Behaviour {
public:
    // A drag is in progress or allowed.
    bool isDrag = true;
    // A zoom gesture is in progress, which blocks touches and drags. The scene clears it when it
    // has no zoom.
    bool isZoom = true;
    // Interface layers that block touches.
    uint32_t overLayerMask = 0;

    bool IsTouch() const;
    bool CanTouch() const { return IsTouch() && !isZoom; }
    bool CanDrag() const { return IsTouch() && !isZoom; }
    bool CanZoom() const { return IsTouch(); }
    bool IsDrag() const { return isDrag; }
    void SetIsDrag(bool value) { isDrag = value; }
    bool IsZoom() const { return isZoom; }
    void SetIsZoom(bool value) { isZoom = value; }

    void Fields(engine::FieldVisitor& v) override;
};
