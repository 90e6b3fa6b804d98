// Shared wait objects for routines, so that waiting does not make a new object each time.
#pragma once

#include "engine/core/Routine.h"

#include <map>

namespace Pellix::Util {

class YieldInstructionCache {
public:
    static const engine::WaitForEndOfFrame& WaitForEndOfFrame();
    static const engine::WaitForFixedUpdate& WaitForFixedUpdate();
    // The same float always returns the same object; entries are never removed.
    static const engine::WaitForSeconds& WaitForSeconds(float seconds);
    static const engine::WaitForSecondsRealtime& WaitForSecondsRealtime(float seconds);

private:
    static std::map<float, engine::WaitForSeconds>& _timeInterval();
    static std::map<float, engine::WaitForSecondsRealtime>& _realtimeInterval();
};

}  // namespace Pellix::Util
