// What a fade shows and who hears about it: the fade kinds and the handler interface of objects that
// react to fades (the ad manager shows its scene-change ad when a loading fade ends).
#pragma once

namespace Pellix::Manager {

// Black uses the black panel; Loading and Starting both use the loading panel.
enum class FadeType { Black = 0, Loading = 1, Starting = 2 };

class IScreenFaderHandler {
public:
    virtual ~IScreenFaderHandler() = default;
    virtual void FadeStarted(FadeType fadeType) = 0;
    virtual void FadeEnded(FadeType fadeType) = 0;
};

}  // namespace Pellix::Manager
