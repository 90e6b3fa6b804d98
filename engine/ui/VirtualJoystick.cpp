// Joystick and drag-area widgets.
#include "engine/ui/VirtualJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::UI {

namespace {
// Turns presses and drags into 2D vectors that each widget stores and sends through its event.
// Both widgets follow one path: a press claims the widget for its pointer id, drags from that
// pointer produce output, and its release or disabling the widget frees the claim, with -2 marking
// a free widget. Positions are compared in the widget's own local space, reached from the screen
// through the parent canvas; without a rect or a canvas the point is (0, 0).
Vector2 LocalPoint(const Behaviour& b, Vector2 screen) {
    auto* rt = b.GetComponent<RectTransform>();
    Canvas* canvas = b.GetComponentInParent<Canvas>();
    if (!rt || !canvas) return {0, 0};
    return rt->WorldToLocal(canvas->ScreenToWorld(screen));
}
}  // namespace

void VirtualJoystick::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, handle);
    MARVASK_FIELD(v, movementRange);
    MARVASK_FIELD(v, magnitudeMultiplier);
    MARVASK_FIELD(v, invertXOutputValue);
    MARVASK_FIELD(v, invertYOutputValue);
    MARVASK_FIELD(v, joystickOutputEvent);
}

void VirtualJoystick::Output(Vector2 v) {
    value_ = v;
    joystickOutputEvent.Invoke(v);
}

// Works from the pointer's absolute position, not its movement, so a press away from the centre
// gives output at once. A range of zero or less gives none, which also keeps the divisions below
// valid.
void VirtualJoystick::Track(const PointerEventData& e) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || movementRange <= 0) return;
    // Offset from the rectangle's centre, limited to the range circle.
    Vector2 offset = LocalPoint(*this, e.position) - rt->rect().center();
    float length = glm::length(offset);
    // Scaling the whole vector keeps its direction. With a range of 50, (60, 80) has length 100
    // and becomes (30, 40), so the output is (0.6, 0.8).
    if (length > movementRange) offset *= movementRange / length;
    if (RectTransform* h = handle.get()) h->anchoredPosition = offset;
    Vector2 out = offset / movementRange;
    // Inverted after the handle is placed, so the handle still follows the finger.
    if (invertXOutputValue) out.x = -out.x;
    if (invertYOutputValue) out.y = -out.y;
    Output(out * magnitudeMultiplier);
}

void VirtualJoystick::OnPointerDown(PointerEventData& e) {
    // A second finger is ignored while another holds the stick.
    if (pointerId_ != -2 && pointerId_ != e.pointerId) return;
    pointerId_ = e.pointerId;
    Track(e);
}

void VirtualJoystick::OnDrag(PointerEventData& e) {
    if (e.pointerId == pointerId_) Track(e);
}

void VirtualJoystick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    pointerId_ = -2;
    if (RectTransform* h = handle.get()) h->anchoredPosition = {0, 0};
    Output({0, 0});
}

void VirtualJoystick::OnDisable() {
    pointerId_ = -2;
    if (RectTransform* h = handle.get()) h->anchoredPosition = {0, 0};
    // Listeners hear the reset only if the last output was not already zero.
    if (value_ != Vector2(0)) Output({0, 0});
}

void DragArea::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, magnitudeMultiplier);
    MARVASK_FIELD(v, invertXOutputValue);
    MARVASK_FIELD(v, invertYOutputValue);
    MARVASK_FIELD(v, touchZoneOutputEvent);
}

void DragArea::Output(Vector2 v) {
    value_ = v;
    touchZoneOutputEvent.Invoke(v);
}

void DragArea::OnPointerDown(PointerEventData& e) {
    if (pointerId_ != -2 && pointerId_ != e.pointerId) return;
    pointerId_ = e.pointerId;
    pressLocal_ = LocalPoint(*this, e.position);
}

void DragArea::OnDrag(PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    // Measured from the press, not the previous drag, and not limited in length. Pressing at (10,
    // 0) and dragging to (40, 0) with a multiplier of 0.5 gives (15, 0).
    Vector2 out = (LocalPoint(*this, e.position) - pressLocal_) * magnitudeMultiplier;
    if (invertXOutputValue) out.x = -out.x;
    if (invertYOutputValue) out.y = -out.y;
    Output(out);
}

void DragArea::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    pointerId_ = -2;
    Output({0, 0});
}

void DragArea::OnDisable() {
    pointerId_ = -2;
    if (value_ != Vector2(0)) Output({0, 0});
}

}  // namespace engine::UI
