// TouchDragBehaviour: turns a drag of the primary pointer into three global events; the move
// event carries the world-space pan offset from the press point (opposite to the finger's
// movement, as for panning a view). The gate's isDrag tells whether the current drag counts.
// Screen points become world points through the main camera (at the camera plane, as for an
// orthographic view); without a main camera the offset is in screen pixels.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "game/touch/TouchController.h"

namespace Pellix::Touch {

class TouchDragBehaviour : public engine::Behaviour {
public:
    static inline engine::Event<void()> OnTouchDragDown;
    static inline engine::Event<void(engine::Vector3)> OnTouchDragMove;
    static inline engine::Event<void()> OnTouchDragUp;

    engine::Ref<::TouchController> touchController;
    // The pointer's screen position at the press.
    engine::Vector3 downPosition{0};

    void Update() override;
    void Fields(engine::FieldVisitor& v) override;
    void DragStart();
    void DragMove();
    void DragEnd();

private:
    engine::Vector3 PointerPosition() const;
    static engine::Vector3 ToWorld(engine::Vector3 screen);
    // Without a gate every drag counts; its flag is kept here.
    bool ungatedDrag_ = true;
    bool& DragFlag();
};

}  // namespace Pellix::Touch
