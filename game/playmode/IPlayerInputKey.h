// IPlayerInputKey: what a robot does with a processed key: its five actions and any other key.
#pragma once

#include <string>

class IPlayerInputKey {
public:
    virtual ~IPlayerInputKey() = default;
    virtual void InputKey(const std::string& key) = 0;
    virtual void InputAction1() = 0;
    virtual void InputAction2() = 0;
    virtual void InputAction3() = 0;
    virtual void InputAction4() = 0;
    virtual void InputAction5() = 0;
};
