// Selection numbers of the older list views (character list, map list, stage entries).
#pragma once

#include "game/foundation/Singleton.h"

#include "engine/core/Fields.h"

class Singletons : public Pellix::Util::StaticInstance<Singletons> {
public:
    int characterId = 0;   // index of the chosen character in the old character list
    int themeNumber = 0;   // chosen stage or theme number
    int modeNumber = 0;

    void Fields(engine::FieldVisitor& v) override {
        MARVASK_FIELD(v, characterId);
        MARVASK_FIELD(v, themeNumber);
        MARVASK_FIELD(v, modeNumber);
    }
};
