// OSimpleRandom: decides whether an event with a given percent chance happens.
#pragma once

namespace Pellix::Util {

class OSimpleRandom {
public:
    explicit OSimpleRandom(float chance) : percent(chance) {}

    // Draws a float in [0, 100] from the engine's random source; true when it is below `percent`.
    bool Pick() const;
    // Draws `count` picks and logs the share of false (0) and true (1) among them.
    void DebugPick(int count) const;

    float percent;  // 0 to 100
};

}  // namespace Pellix::Util
