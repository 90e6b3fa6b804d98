// Named layers (0..31) and layer masks, with the game's layer names preset.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    // The layer number of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerName(int layer, std::string name);
    static constexpr uint32_t Everything = 0xffffffffu;
    // The layers a ray query hits when no mask is given (all but "Ignore Raycast").
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);
};

}  // namespace engine
