// The engine systems and game components of one run, in one place: what Bootstrap makes after the
// engine and destroys before it.
#pragma once

#include "Options.h"

#include "engine/core/Engine.h"

#include <memory>
#include <string>

namespace engine {
class AssetSystem;
class AudioSystem;
class NavMeshSystem;
class PhysicsWorld;
class Services;
}  // namespace engine

namespace app {

// Makes every component type readable from scene and prefab documents.
void RegisterAllComponents();

class RunSystems {
public:
    RunSystems(engine::Engine& engine, const Options& options);
    ~RunSystems();

    // Starts what needs checking (the audio recording); false, with `error`, when it cannot.
    bool Start(std::string& error);
    // Finishes the recording, if any.
    void Finish();

    engine::AudioSystem& audio() { return *audio_; }

private:
    engine::Engine& engine_;
    const Options& options_;
    std::unique_ptr<engine::Services> services_;
    std::unique_ptr<engine::AssetSystem> assets_;
    std::unique_ptr<engine::PhysicsWorld> physics_;
    std::unique_ptr<engine::NavMeshSystem> nav_;
    std::unique_ptr<engine::AudioSystem> audio_;
};

}  // namespace app
