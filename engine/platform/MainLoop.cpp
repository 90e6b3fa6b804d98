// The frame loop of the program: Engine::Run on the desktop, the browser's animation frame on the web.
#include "engine/platform/MainLoop.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <memory>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {

struct WebLoop {
    Engine* engine = nullptr;
    int64_t maxFrames = -1;
    double maxSeconds = -1;
    double start = 0;
    int64_t frames = 0;
    std::function<int()> finish;
};

void WebFrame(void* arg) {
    WebLoop& loop = *static_cast<WebLoop*>(arg);
    bool done = loop.engine->quitRequested() || (loop.maxFrames >= 0 && loop.frames >= loop.maxFrames) ||
                (loop.maxSeconds >= 0 && Time::realtimeSinceStartupAsDouble() - loop.start >= loop.maxSeconds);
    if (!done) {
        loop.engine->Step();
        // The page (and its test) learns when the first scene is on screen.
        if (++loop.frames == 1) Debug::Log("web: first frame");
        return;
    }
    emscripten_cancel_main_loop();
    int code = loop.finish();
    emscripten_force_exit(code);
}

}  // namespace
#endif

int RunMainLoop(Engine& engine, int64_t maxFrames, double maxSeconds, std::function<int()> finish) {
#ifdef __EMSCRIPTEN__
    // Lives until the program exits: main never returns past the loop below.
    auto* loop = new WebLoop{&engine, maxFrames, maxSeconds, Time::realtimeSinceStartupAsDouble(), 0, std::move(finish)};
    emscripten_set_main_loop_arg(WebFrame, loop, 0, 1);
    return 0;
#else
    engine.Run(maxFrames, maxSeconds);
    return finish();
#endif
}

}  // namespace engine
