// The figures of a soak run (--soak): every minute of game time, one line with the program's resident
// memory (and the heap's part of it), its open files, the size of the preference store and the
// number of scene objects and textures, so that a long automated play shows whether any of them
// keeps growing.
#pragma once

#include <filesystem>

#include "engine/core/Engine.h"

namespace app {

class SoakMeter final : public engine::EngineSystem {
public:
    explicit SoakMeter(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}
    void OnFrameEnd() override;

private:
    std::filesystem::path dataDir_;
    int minutes_ = 0;
};

}  // namespace app
