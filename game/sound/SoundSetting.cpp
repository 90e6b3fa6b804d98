// SoundSetting look-up.
#include "SoundSetting.h"

// Scans the entries in list order and hands back a copy.
SoundData SoundSetting::GetSoundData(SfxType type) const {
    for (const SoundData& data : datas)
        if (data.type == type) return data;
    return {};
}
