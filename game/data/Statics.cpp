// Statics: choosing a robot for the scenes that follow.
#include "game/data/Statics.h"

#include "game/data/DataRecords.h"

void Statics::Select(const CharacterData& row) {
    CharacterId = row.id;
    CharacterModeId = row.modeNum;
    Type = row.type;
    PlayThemeId = row.mapId;
}
