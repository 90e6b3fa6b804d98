// InputPointerSource: the engine Input's pointers as the UI reads them — every touch, or the
// mouse (pointer -1) while no finger is down. The UI system uses it unless given another source.
#pragma once

#include "engine/ui/PointerSource.h"

namespace engine {

class InputPointerSource final : public PointerSource {
public:
    void ReadPointers(std::vector<PointerSample>& out) override;
};

}  // namespace engine
