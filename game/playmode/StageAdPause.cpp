// StageAdPause: stopping and resuming game time around full-screen ads.
#include "game/playmode/StageAdPause.h"

#include "engine/core/Time.h"
#include "game/services/ads/AdController.h"

using Pellix::Ad::AdController;

void StageAdPause::OnEnable() {
    AdController::OnAdPause.Add(this, &StageAdPause::HandlerAdPause);
    // An ad may already cover the screen when the stage starts (the scene-change interstitial).
    if (AdController::isLockAppOpen) HandlerAdPause(true);
}

void StageAdPause::OnDisable() {
    AdController::OnAdPause.Remove(this, &StageAdPause::HandlerAdPause);
    HandlerAdPause(false);
}

void StageAdPause::HandlerAdPause(bool isPause) {
    if (isPause == paused_) return;
    paused_ = isPause;
    if (isPause) {
        resumeScale_ = engine::Time::timeScale();
        engine::Time::SetTimeScale(0.0f);
    } else {
        engine::Time::SetTimeScale(resumeScale_);
    }
}
