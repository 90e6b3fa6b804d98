// Registration of the touch components.
#include "game/touch/TouchComponents.h"

#include "engine/core/Document.h"
#include "game/touch/TouchBehaviour.h"
#include "game/touch/TouchController.h"
#include "game/touch/TouchDragBehaviour.h"

namespace Pellix::Touch {

// Registers the gate and the two components that poll the pointer. The subscriber bases are absent
// because they are abstract and cannot be created themselves.
void RegisterTouchComponents() {
    engine::ComponentRegistry::Register<::TouchController>();
    engine::ComponentRegistry::Register<TouchBehaviour>();
    engine::ComponentRegistry::Register<TouchDragBehaviour>();
}

}  // namespace Pellix::Touch
