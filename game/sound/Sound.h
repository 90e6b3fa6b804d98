// The sound subsystem's public header and its component registration.
#pragma once

#include "ButtonSounds.h"
#include "FireworksParticleSoundSystem.h"
#include "FootSound.h"
#include "MovementSFX.h"
#include "SoundManager.h"
#include "VoicePlayer.h"

// Makes the sound components readable from scene and prefab documents.
void RegisterSoundComponents();
