/*
 * Hands out shared wait objects, so coroutines that wait repeatedly need not build a new one each
 * time. Waits without a length are single static objects; timed ones are kept in a map per clock
 * type, keyed by length.
 */
#include "game/foundation/YieldInstructionCache.h"

namespace Pellix::Util {

const engine::WaitForEndOfFrame& YieldInstructionCache::WaitForEndOfFrame() {
    static const engine::WaitForEndOfFrame wait;
    return wait;
}

const engine::WaitForFixedUpdate& YieldInstructionCache::WaitForFixedUpdate() {
    static const engine::WaitForFixedUpdate wait;
    return wait;
}

std::map<float, engine::WaitForSeconds>& YieldInstructionCache::_timeInterval() {
    static std::map<float, engine::WaitForSeconds> map;
    return map;
}

std::map<float, engine::WaitForSecondsRealtime>& YieldInstructionCache::_realtimeInterval() {
    static std::map<float, engine::WaitForSecondsRealtime> map;
    return map;
}

const engine::WaitForSeconds& YieldInstructionCache::WaitForSeconds(float seconds) {
    auto& map = _timeInterval();
    auto it = map.find(seconds);
    // The first request for 0.5 inserts an entry and later ones find it. Inserting into a std::map
    // leaves its other elements in place, so references returned earlier stay valid.
    if (it == map.end()) it = map.emplace(seconds, engine::WaitForSeconds(seconds)).first;
    return it->second;
}

const engine::WaitForSecondsRealtime& YieldInstructionCache::WaitForSecondsRealtime(float seconds) {
    auto& map = _realtimeInterval();
    auto it = map.find(seconds);
    if (it == map.end()) it = map.emplace(seconds, engine::WaitForSecondsRealtime(seconds)).first;
    return it->second;
}

}  // namespace Pellix::Util
