// ITouchState: what a touchable object answers (press, tap, release).
#pragma once

class ITouchState {
public:
    virtual ~ITouchState() = default;
    virtual void OnTouchDown() = 0;
    virtual void OnTouchClick() = 0;
    virtual void OnTouchUp() = 0;
};
