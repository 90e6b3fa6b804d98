// Registration of the sound components.
#include "Sound.h"

#include "engine/core/Document.h"

// Registers the six sound components by type. It has to run before a document that contains one of
// them is read.
void RegisterSoundComponents() {
    engine::ComponentRegistry::Register<SoundManager>();
    engine::ComponentRegistry::Register<MovementSFX>();
    engine::ComponentRegistry::Register<FootSound>();
    engine::ComponentRegistry::Register<FireworksParticleSoundSystem>();
    engine::ComponentRegistry::Register<ButtonSounds>();
    engine::ComponentRegistry::Register<VoicePlayer>();
}
