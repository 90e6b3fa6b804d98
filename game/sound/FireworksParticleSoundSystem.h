// FireworksParticleSoundSystem: on a firework effect; a whistle when sparks are born and a crackle
// when they die, following the effect's live particle count.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"

class FireworksParticleSoundSystem : public engine::Behaviour {
public:
    std::shared_ptr<engine::AudioClip> born;
    std::shared_ptr<engine::AudioClip> die;
    engine::Ref<engine::ParticleSystem> ps;
    engine::Ref<engine::AudioSource> audioSource;
    int currentNumberOfParticles = 0;

    void Fields(engine::FieldVisitor& v) override;

    // Takes its own object's particle system and audio player.
    void Start() override;
    void Update() override;
};
