// The ad slots and settings the game's ad code works with, and the listener the game supplies.
#pragma once

#include "engine/core/Fields.h"
#include "engine/services/AdNetwork.h"

#include <string>
#include <vector>

namespace Pellix::Ad {

enum class AdType { None = 0, Reward = 1, Interstitial = 2, AppOpen = 3, Banner = 4 };
enum class AdCallbackState { Fail = 0, Loading = 1, Success = 2, Opening = 3 };

// One ad slot: the game's slot name and the network's unit ids.
struct AdUnit {
    std::string id;
    AdType adType = AdType::None;
    std::string androidId;
    std::string iOSId;
};

struct AdSettings {
    bool useAd = true;   // false: no ads at all, every reward granted at once
    bool isAdLive = false;  // false: the network's test unit of each format
    engine::ScreenOrientation screenOrientation = engine::ScreenOrientation::Portrait;

    void Fields(engine::FieldVisitor& v) {
        MARVASK_FIELD(v, useAd);
        MARVASK_FIELD(v, isAdLive);
        MARVASK_FIELD(v, screenOrientation);
    }
};

class IAdsListener {
public:
    virtual ~IAdsListener() = default;
    virtual std::vector<AdUnit> CreateAdUnits() = 0;
    virtual void LoadingAd() = 0;
    virtual void NetworkError() = 0;
};

// The network unit id a wrapper loads for a slot.
std::string UnitIdFor(const AdUnit& unit, const AdSettings& settings, engine::AdFormat format);
engine::IAdNetwork* Network();

}  // namespace Pellix::Ad
