/*
 * Builds the systems one run needs on top of the engine, and takes them down in reverse order.
 * Start and Finish test the same option, so a recording is opened and closed as a pair, or neither
 * call does anything.
 */
#include "Modules.h"

#include "game/registration/GameRegistration.h"

#include "game/flow/ContentSetup.h"
#include "game/sound/SoundManager.h"
#include "game/sound/VoicePlayer.h"

#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/nav/NavMesh.h"
#include "engine/services/Services.h"

namespace app {

void RegisterAllComponents() { RegisterGameComponents(); }

RunSystems::RunSystems(engine::Engine& engine, const Options& options) : engine_(engine), options_(options) {
    // Services first: the no-ad-at-launch rule counts scene loads from here.
    engine::ServicesConfig services;
    services.offline = options.offline;
    // The outcome that ServicesConfig starts with stays when --ads is absent. ParseOptions has
    // already limited the text to three words, so the result is not looked at here.
    if (!options.ads.empty()) engine::ParseAdsOutcome(options.ads, services.adsOutcome);
    services_ = std::make_unique<engine::Services>(engine, services);
    // The catalogs of the content folder; tables and prefabs are read through it.
    assets_ = OpenContent(engine);
    physics_ = std::make_unique<engine::PhysicsWorld>(engine);
    nav_ = std::make_unique<engine::NavMeshSystem>(engine);
    audio_ = std::make_unique<engine::AudioSystem>(
        engine::OpenAudioDevice(options.headless ? engine::AudioOutput::Silent : engine::AudioOutput::Speakers));
    engine.AddSystem(audio_.get());
}

RunSystems::~RunSystems() {
    // Both are static and outlive this object, so they are emptied before the systems go.
    SoundManager::userOptions = {};
    VoicePlayer::userOptions = {};
    // Last made goes first: each system is destroyed while those built before it still exist.
    audio_.reset();
    nav_.reset();
    physics_.reset();
    assets_.reset();
    services_.reset();
}

bool RunSystems::Start(std::string& error) {
    if (!options_.recordAudio.empty() && !audio_->StartRecording(options_.recordAudio, &error)) return false;
    return true;
}

void RunSystems::Finish() {
    if (!options_.recordAudio.empty()) audio_->StopRecording();
}

}  // namespace app
