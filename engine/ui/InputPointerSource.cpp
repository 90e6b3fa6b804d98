// Reading the engine Input's pointers.
#include "engine/ui/InputPointerSource.h"

#include "engine/input/Input.h"

namespace engine {

void InputPointerSource::ReadPointers(std::vector<PointerSample>& out) {
    // The caller's vector is reused, so old samples go first; with no touches and no mouse it
    // stays empty.
    out.clear();
    const auto& touches = Input::touches();
    if (!touches.empty()) {
        for (const Touch& t : touches) {
            // An ended or cancelled touch is still reported, as not pressed, with its position.
            bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            out.push_back({t.fingerId, t.position, !ended});
        }
        return;
    }
    if (Input::mousePresent()) {
        Vector3 p = Input::mousePosition();
        out.push_back({kMousePointerId, {p.x, p.y}, Input::GetMouseButton(0)});
    }
}

}  // namespace engine
