// The main canvas's menu buttons: settings, skip (assembly) and home; skip and home ask first.
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"

class UICanvasMainBehaviour : public engine::Behaviour {
public:
    // Completes the assembly at once; the assembly module installs it (the canvas does not know
    // the puzzle). Unset, a confirmed skip only writes an error line.
    static inline std::function<void()> SkipPuzzle;

    void ClickSetting();
    void ClickSkip();
    void ClickHome();

    static void Methods(engine::MethodTable& t);
};
