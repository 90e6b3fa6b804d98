// Makes the touch components readable from scene documents.
#pragma once

namespace Pellix::Touch {

void RegisterTouchComponents();

}  // namespace Pellix::Touch
