// The run's platform services and their place in the frame loop.
#include "engine/services/Services.h"

#include <filesystem>

namespace engine {

namespace {
Services* current = nullptr;
}

Services::Services(Engine& engine, ServicesConfig config)
    : engine_(engine),
      config_(std::move(config)),
      dispatcher_(engine),
      gameService_(config_, dispatcher_, std::filesystem::path(engine.config().dataDir) / "cloud"),
      adNetwork_(engine, config_, dispatcher_),
      consent_(config_, dispatcher_),
      tracking_(config_, dispatcher_),
      review_(config_, dispatcher_),
      analytics_(config_, dispatcher_) {
    previous_ = current;
    current = this;
    engine_.AddSystem(this);
}

Services::~Services() {
    engine_.RemoveSystem(this);
    dispatcher_.Clear();
    if (current == this) current = previous_;
}

Services* Services::Current() {
    return current;
}

// The ad screen moves first so that a close pressed last frame is reported with this frame's answers.
void Services::OnFrameStart() {
    adNetwork_.Tick();
    dispatcher_.Pump();
}

}  // namespace engine
