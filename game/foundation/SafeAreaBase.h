// The common part of the panels that follow the screen's safe area (notches, rounded corners):
// they watch the safe area every frame and, when it changes, re-apply their rectangle after the
// end of the frame. SafeArea/SafeArea2 move their anchors into the safe area; UnSafeArea/
// UnSafeArea2 stretch their offsets out over the unsafe margins.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace engine {
class RectTransform;
}

namespace Pellix::Util {

class SafeAreaBase : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> Panel;
    engine::Rect LastSafeArea{0, 0, 0, 0};
    bool useLeft = true;
    bool useBottom = true;
    bool useRight = true;
    bool useTop = true;
    bool isApply = false;

    // Runs at creation: takes the own rectangle and applies the current safe area.
    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;
    // Restarts the apply routine when the safe area moved.
    virtual void Refresh();

protected:
    engine::Coroutine IApply(engine::Rect area);
    // Applies the rectangle to the panel (screen size known and positive).
    virtual void ApplyArea(engine::Rect area, engine::Vector2 screen) = 0;
    static bool SameArea(const engine::Rect& a, const engine::Rect& b);
};

}  // namespace Pellix::Util
