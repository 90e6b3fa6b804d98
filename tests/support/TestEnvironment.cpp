// Linked into every test program: headless SDL drivers unless the caller chose others.
#include <cstdlib>

namespace {
const bool kHeadlessDrivers = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace
