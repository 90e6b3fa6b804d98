// The orbit cameras' shared pointer step.
#include "game/select/OrbitDrag.h"

#include "engine/input/Input.h"
#include "game/foundation/SystemUtil.h"
#include "game/select/TouchZoom.h"

// Turns the state of button 0 into a movement since the previous step, or nullopt when nothing is
// being dragged. A press over the interface does not start a drag. Each step stores the pointer
// again, so x going 100, 130, 125 yields 30 and then -5.
std::optional<engine::Vector2> OrbitDrag::Step(const TouchZoom* touchZoom) {
    const engine::Vector2 pointer = engine::Input::pointerPosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        ++count;
        canDrag = !Pellix::Util::SystemUtil::IsPointerOverInterface();
        if (canDrag) {
            lastMosuePosX = pointer.x;
            lastMosuePosY = pointer.y;
        }
    }
    // This cancels the drag, not just the frame: canDrag stays false until a new press.
    if (touchZoom && touchZoom->bTouchMove) {
        canDrag = false;
        helpRotateTime = 0.0f;
        return std::nullopt;
    }
    std::optional<engine::Vector2> moved;
    if (engine::Input::GetMouseButton(0) && canDrag && engine::Input::touchCount() <= 1) {
        moved = engine::Vector2(pointer.x - lastMosuePosX, pointer.y - lastMosuePosY);
        lastMosuePosX = pointer.x;
        lastMosuePosY = pointer.y;
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        canDrag = false;
        helpRotateTime = 0.0f;
    }
    return moved;
}
