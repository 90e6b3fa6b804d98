// TouchStateBehaviour: a base for objects that react to presses and releases. While enabled it
// listens to TouchBehaviour's events; a subclass overrides TouchDown and TouchUp.
#pragma once

#include "engine/core/Behaviour.h"

namespace Pellix::Touch {

class TouchStateBehaviour : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void TouchDown() = 0;
    virtual void TouchUp() = 0;

private:
    void HandlerTouchDown() { TouchDown(); }
    void HandlerTouchUp() { TouchUp(); }
};

}  // namespace Pellix::Touch
