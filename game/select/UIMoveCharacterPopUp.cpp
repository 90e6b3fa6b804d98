// The move-to-robot popup's two answers.
#include "game/select/UIMoveCharacterPopUp.h"

#include "engine/core/SceneManager.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/ui/UIManager.h"

void UIMoveCharacterPopUp::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, InfoText);
    MARVASK_FIELD(v, conformButton);
}

void UIMoveCharacterPopUp::Methods(engine::MethodTable& t) {
    t.Add("ShowSelectCharacter", &UIMoveCharacterPopUp::ShowSelectCharacter);
    t.Add("ShowBuyCharacter", &UIMoveCharacterPopUp::ShowBuyCharacter);
}

void UIMoveCharacterPopUp::Init(int characterId) {
    characterData = DataManager::Instance ? DataManager::Instance->GetCharacterDataById(characterId) : CharacterData{};
}

void UIMoveCharacterPopUp::ShowSelectCharacter() {
    if (characterData.id == Statics::CharacterId) {
        UIManager::CloseAllPopup();
        return;
    }
    Statics::CharacterId = characterData.id;
    engine::SceneManager::LoadScene(Statics::SCENENAME_PLAYMODE);
}

void UIMoveCharacterPopUp::ShowBuyCharacter() {
    Statics::CharacterId = characterData.id;
    engine::SceneManager::LoadScene(Statics::SCENENAME_MAIN);
}
