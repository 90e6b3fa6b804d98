// FireworksParticleSoundSystem: plays the born and die clips as the particle count rises and falls.
#include "FireworksParticleSoundSystem.h"

#include "engine/core/GameObject.h"

// Compares each frame's particle count with the previous one, kept in currentNumberOfParticles,
// and plays at most one clip for the difference.
void FireworksParticleSoundSystem::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, born);
    MARVASK_FIELD(v, die);
    MARVASK_FIELD(v, ps);
    MARVASK_FIELD(v, audioSource);
    MARVASK_FIELD(v, currentNumberOfParticles);
}

void FireworksParticleSoundSystem::Start() {
    ps = GetComponent<engine::ParticleSystem>();
    audioSource = GetComponent<engine::AudioSource>();
}

void FireworksParticleSoundSystem::Update() {
    if (ps == nullptr || audioSource == nullptr) return;
    int count = ps->particleCount();
    // Only the net change is heard: going from 10 to 12 plays born once, while equal births and
    // deaths within one frame play nothing.
    if (die && count < currentNumberOfParticles) audioSource->PlayOneShot(die);
    if (born && count > currentNumberOfParticles) audioSource->PlayOneShot(born);
    currentNumberOfParticles = count;
}
