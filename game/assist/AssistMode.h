// AssistMode: the settings switch (off unless the player switched it on) for children who cannot
// drag reliably yet, and the rules it adds where the assembly decides a drop: a tap on a tray
// picture places its part, and a drop within one slot-width of the right slot counts as right.
// It also keeps the count of wrong drops in a row, after three of which the hint shows at once.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

class AssistMode {
public:
    // A press and release at most this far apart (screen pixels) is a tap.
    static constexpr float kTapDistance = 30.0f;
    static constexpr int kWrongDropsForHint = 3;

    // Saved through the user state; without one the switch lives for the run.
    static bool IsOn();
    static void SetOn(bool on);

    static bool IsTap(engine::Vector2 pressed, engine::Vector2 released);
    // The slot's extent on the screen: its colliders' (else its renderers') world box seen by `camera`.
    // Empty (zero size) when the slot has neither or is behind the camera.
    static engine::Rect ScreenRect(const engine::GameObject& slot, const engine::Camera& camera);
    // Whether a drop at `point` lies within one slot-width of the slot's screen rectangle.
    static bool NearSlot(engine::Vector2 point, engine::Rect slot);

    // Every decided drop; a right one starts the count again.
    static void NoteDrop(bool right);
    static int WrongDropsInARow() { return wrongDrops_; }
    static void ResetWrongDrops() { wrongDrops_ = 0; }

private:
    static inline bool runOn_ = false;
    static inline int wrongDrops_ = 0;
};
