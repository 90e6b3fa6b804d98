// SystemUtil: whether the pointer is over the interface (so camera and touch code can ignore a
// press meant for a button) and whether the network is reachable. Also registers the small
// utility components with the component registry.
#pragma once

#include <cstdint>

namespace Pellix::Util {

class SystemUtil {
public:
    // Over an element on the layer named "UI".
    static bool IsPointerOverInterface();
    // A UI ray cast at the primary pointer's position (Input) hits an object on a layer in the mask.
    static bool IsPointerOverLayers(uint32_t layerMask);
    // True unless the platform reports that the network is not reachable.
    static bool InternetReachable();
};

// Makes BackKeyManager, BackKeySystem, Quit, the safe-area panels and SpriteStretch readable
// from scene documents.
void RegisterUtilComponents();

}  // namespace Pellix::Util
