// StageAdPause: holds the stage still while a full-screen ad covers it: game time stops (the robot,
// physics, navigation, animations, effects, marks and every game-time wait with it) from the ad's
// opening to its close, and goes on from where it was. A banner does not stop it.
#pragma once

#include "engine/core/Behaviour.h"

class StageAdPause : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    // The ads report a full-screen ad opening (true) or closing (false).
    void HandlerAdPause(bool isPause);
    bool IsPaused() const { return paused_; }

private:
    bool paused_ = false;
    float resumeScale_ = 1.0f;
};
