// Where the UI reads pointers from: each frame, the pointers present (the mouse, every touch) with
// their screen position and whether they are pressed. The input layer adapts its own state to
// this; ScriptedPointers drives the UI from tests and automated play.
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/EventData.h"

namespace engine {

struct PointerSample {
    int pointerId = kMousePointerId;
    Vector2 position{0};
    bool pressed = false;
};

class PointerSource {
public:
    virtual ~PointerSource() = default;
    // Fills `out` with the pointers present this frame. A touch that ended is either reported once
    // with pressed = false or simply left out; both count as a release.
    virtual void ReadPointers(std::vector<PointerSample>& out) = 0;
};

// Pointers set by hand: a test presses, moves and releases them between engine steps.
class ScriptedPointers final : public PointerSource {
public:
    void Press(int pointerId, Vector2 position);
    void MoveTo(int pointerId, Vector2 position);
    // A touch leaves after one frame reported as released; the mouse stays, unpressed.
    void Release(int pointerId);
    // Moves the mouse without pressing it.
    void Hover(Vector2 position) { MoveTo(kMousePointerId, position); }
    void ReadPointers(std::vector<PointerSample>& out) override;

private:
    std::vector<PointerSample> pointers_;
    std::vector<int> leaving_;
    PointerSample* Find(int pointerId);
};

}  // namespace engine
