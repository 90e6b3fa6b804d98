// CharacterManager: a robot id remembered in the preference store under "characterId".
#pragma once

#include <string>
#include <vector>

#include "game/data/DataRecords.h"
#include "game/foundation/Singleton.h"

class CharacterManager : public Pellix::Util::Singleton<CharacterManager> {
public:
    std::string characterIdKey = "characterId";
    ::CharacterData characterData;
    std::vector<::CharacterData> characterDatas;

    void Fields(engine::FieldVisitor& v) override;

    const ::CharacterData& CharacterData() const { return characterData; }
    void SetCharacterData(const ::CharacterData& data) { characterData = data; }

    // Forgets the remembered id.
    void Init();
    int GetPrefsId() const;
    void SetCurrentId(int id);
};
