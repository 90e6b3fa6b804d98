// TouchDragMoveBehaviour: a base for objects that follow a pan drag. While enabled it listens to
// TouchDragBehaviour's events; a subclass overrides DragDown, DragMove (from the object's position
// at the press to that position plus the pan offset) and DragUp.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace Pellix::Touch {

class TouchDragMoveBehaviour : public engine::Behaviour {
public:
    // The object's world position at the press.
    engine::Vector3 startPosition{0};

    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& v) override;

protected:
    virtual void DragDown() = 0;
    virtual void DragMove(engine::Vector3 startPosition, engine::Vector3 currentPosition) = 0;
    virtual void DragUp() = 0;

private:
    void HandlerDragDown();
    void HandlerDragMove(engine::Vector3 movePosition);
    void HandlerDragUp();
};

}  // namespace Pellix::Touch
