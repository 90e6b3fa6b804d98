// CharacterManager: the remembered robot id.
#include "game/data/CharacterManager.h"

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"

// Keeps one number in the preference store under characterIdKey: SetCurrentId writes it,
// GetPrefsId reads it and Init deletes it. The records held in memory are separate, and none of
// these three touches them.
void CharacterManager::Fields(engine::FieldVisitor& v) {
    Singleton<CharacterManager>::Fields(v);
    MARVASK_FIELD(v, characterIdKey);
    MARVASK_FIELD(v, characterData);
    MARVASK_FIELD(v, characterDatas);
}

void CharacterManager::Init() {
    engine::PlayerPrefs::DeleteKey(characterIdKey);
}

int CharacterManager::GetPrefsId() const {
    return engine::PlayerPrefs::GetInt(characterIdKey);
}

void CharacterManager::SetCurrentId(int id) {
    engine::PlayerPrefs::SetInt(characterIdKey, id);
    engine::Debug::Log("PlayerPfrefs Set id num is : " + std::to_string(id));
}
