// UIPopUpClearPlaymode: the clear popup at the end of a stage; its button leads home to the hub.
#pragma once

#include "engine/core/Behaviour.h"

class UIPopUpClearPlaymode : public engine::Behaviour {
public:
    static void Methods(engine::MethodTable& t);

    void Init() {}
    // Fades out and opens "SelectScene".
    void ClickHome();
};
