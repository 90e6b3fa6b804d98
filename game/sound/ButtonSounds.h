// ButtonSounds: the click and hover sounds of one of the game's buttons.
#pragma once

#include "engine/audio/AudioAssets.h"
#include "engine/core/Behaviour.h"

class ButtonSounds : public engine::Behaviour {
public:
    std::shared_ptr<engine::AudioClip> pressedSound;
    std::shared_ptr<engine::AudioClip> rolloverSound;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

    // Each plays its clip once through the sound manager, when the clip is set.
    void PlayPressedSound();
    void PlayRolloverSound();
};
