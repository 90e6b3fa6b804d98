// TouchBehaviour: turns the primary pointer's press and release into the global OnTouchDown and
// OnTouchUp events; the press counts only when the touch gate allows it, the release always.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/touch/TouchController.h"

namespace Pellix::Touch {

class TouchBehaviour : public engine::Behaviour {
public:
    using TouchHandler = engine::Event<void()>;
    static inline TouchHandler OnTouchDown;
    static inline TouchHandler OnTouchUp;

    engine::Ref<::TouchController> touchController;

    void Update() override;
    void Fields(engine::FieldVisitor& v) override;
    // The press: raises OnTouchDown when the gate allows touches (no gate: always).
    void DragStart();
    // The release: raises OnTouchUp.
    void DragEnd();
};

}  // namespace Pellix::Touch
