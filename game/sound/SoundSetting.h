// SoundSetting: which clip (or which object of audio players) sounds for each SfxType.
#pragma once

#include <memory>
#include <vector>

#include "SfxType.h"
#include "engine/audio/AudioAssets.h"
#include "engine/core/GameObject.h"

struct SoundData {
    SfxType type = SfxType::ClickButton;
    std::shared_ptr<engine::AudioClip> audioClip;
    // Optional: an object whose audio players all start instead of the clip.
    engine::Ref<engine::GameObject> soundObject;

    void Fields(engine::FieldVisitor& v) {
        MARVASK_FIELD(v, type);
        MARVASK_FIELD(v, audioClip);
        MARVASK_FIELD(v, soundObject);
    }
};

struct SoundSetting {
    std::vector<SoundData> datas;

    // The first entry of that type, or the empty entry (no clip, no object) when none has it.
    SoundData GetSoundData(SfxType type) const;

    void Fields(engine::FieldVisitor& v) { MARVASK_FIELD(v, datas); }
};
