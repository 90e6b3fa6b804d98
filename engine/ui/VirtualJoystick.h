// On-screen controls that report a 2D vector while touched. VirtualJoystick: the offset of the
// finger from the joystick's centre, each axis in -1..1 (length at most 1), (0, 0) on release;
// its handle follows the finger. DragArea: a look vector, the finger's offset from where it
// pressed (canvas units times magnitudeMultiplier), (0, 0) on release.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace engine::UI {

class VirtualJoystick : public Behaviour,
                        public IPointerDownHandler,
                        public IDragHandler,
                        public IPointerUpHandler {
public:
    Ref<RectTransform> handle;
    // Distance in canvas units from the centre that gives full output.
    float movementRange = 50.0f;
    float magnitudeMultiplier = 1.0f;
    bool invertXOutputValue = false;
    bool invertYOutputValue = false;
    UiEvent<Vector2> joystickOutputEvent;

    Vector2 value() const { return value_; }

    void OnDisable() override;
    void Fields(FieldVisitor& v) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

private:
    void Output(Vector2 v);
    void Track(const PointerEventData& eventData);
    Vector2 value_{0};
    int pointerId_ = -2;
};

class DragArea : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    float magnitudeMultiplier = 1.0f;
    bool invertXOutputValue = false;
    bool invertYOutputValue = false;
    UiEvent<Vector2> touchZoneOutputEvent;

    Vector2 value() const { return value_; }

    void OnDisable() override;
    void Fields(FieldVisitor& v) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

private:
    void Output(Vector2 v);
    Vector2 value_{0};
    Vector2 pressLocal_{0};
    int pointerId_ = -2;
};

}  // namespace engine::UI
