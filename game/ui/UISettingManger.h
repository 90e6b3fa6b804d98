// The settings screen's scene manager: a place holder for its scene bindings; Init() does nothing.
#pragma once

#include "engine/core/Behaviour.h"

class UISettingManger : public engine::Behaviour {
public:
    void Init() {}
    static void Methods(engine::MethodTable& t) { t.Add("Init", &UISettingManger::Init); }
};
