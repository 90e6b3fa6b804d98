// The move-to-robot popup's two answers.
#include "game/select/UIMoveCharacterPopUp.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/data/UserManager.h"
#include "game/flow/AddressablesSelectLoadData.h"
#include "game/flow/ScreenFaderManager.h"
#include "game/ui/UIManager.h"

void UIMoveCharacterPopUp::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, InfoText);
    MARVASK_FIELD(v, conformButton);
    MARVASK_FIELD(v, messageText);
    MARVASK_FIELD(v, icon);
}

void UIMoveCharacterPopUp::Methods(engine::MethodTable& t) {
    t.Add("ShowSelectCharacter", &UIMoveCharacterPopUp::ShowSelectCharacter);
    t.Add("ShowBuyCharacter", &UIMoveCharacterPopUp::ShowBuyCharacter);
}

void UIMoveCharacterPopUp::OnDestroy() {
    // The event is static, so a popup closed during a load must take its handler out. A token of 0
    // means no load is pending.
    if (loadToken_) AddressablesSelectLoadData::AssetLoadCompletedEvent.Remove(loadToken_);
    loadToken_ = 0;
}

void UIMoveCharacterPopUp::Init(int characterId) {
    // Without a data manager the popup shows a default record. ShowSelectCharacter refuses one
    // whose id is 0.
    characterData = DataManager::Instance ? DataManager::Instance->GetCharacterDataById(characterId) : CharacterData{};
    if (InfoText) engine::UI::LocalizedText::SetTermOn(*InfoText, characterData.devName);
    if (icon) {
        icon->SetAtlasFromCommon(iconAtlasName);
        icon->SetIconName(characterData.iconName);
    }
    UserManager* user = UserManager::Instance;
    // One answer drives both the button and the message, so they cannot disagree. Without a user
    // manager the robot counts as locked.
    const bool owned = user && user->IsHaveCharacter(characterData.id);
    if (conformButton) conformButton->SetActive(owned);
    if (messageText) engine::UI::LocalizedText::SetTermOn(*messageText, owned ? "MoveCharacterMsg" : "MoveFindMsg");
}

void UIMoveCharacterPopUp::ShowSelectCharacter() {
    // Tested before ownership, since nothing needs choosing or loading for the current robot.
    if (characterData.id == Statics::CharacterId) {
        UIManager::CloseAllPopup();
        return;
    }
    UserManager* user = UserManager::Instance;
    // Ownership is tested again here rather than left to the hidden button. A pending token means
    // a load is already running, so a second press does nothing.
    if (characterData.id == 0 || !user || !user->IsHaveCharacter(characterData.id) || loadToken_) return;
    // The whole selection, as the hub writes it, so the stage is the robot's own.
    Statics::Select(characterData);
    AddressablesSelectLoadData* loader = AddressablesSelectLoadData::Instance;
    // With no loader there is no completion to wait for, so the play scene opens directly.
    if (!loader) {
        engine::SceneManager::LoadScene(Statics::SCENENAME_PLAYMODE);
        return;
    }
    Pellix::Manager::ScreenFaderManager::DirectFadeOut(Pellix::Manager::FadeType::Loading, 1);
    // The handler holds a reference and checks it, because the load can finish after the popup is
    // gone.
    engine::Ref<UIMoveCharacterPopUp> self = this;
    // Subscribed before LoadAssets, so a completion raised during that call is not missed.
    loadToken_ = AddressablesSelectLoadData::AssetLoadCompletedEvent.Add([self] {
        if (UIMoveCharacterPopUp* popup = self.get()) popup->HandlerPlayGroupLoaded();
    });
    loader->PlayLabeling(characterData);
    loader->LoadAssets();
}

void UIMoveCharacterPopUp::HandlerPlayGroupLoaded() {
    // Removed first, so this popup answers one completion only. Otherwise a later load would open
    // the play scene again.
    AddressablesSelectLoadData::AssetLoadCompletedEvent.Remove(loadToken_);
    loadToken_ = 0;
    Statics::PrevSceneName = Statics::SCENENAME_MAIN;
    engine::SceneManager::LoadScene(Statics::SCENENAME_PLAYMODE);
}

void UIMoveCharacterPopUp::ShowBuyCharacter() {
    // Writes only the id, unlike ShowSelectCharacter, which stores the whole selection through
    // Statics::Select.
    Statics::CharacterId = characterData.id;
    engine::SceneManager::LoadScene(Statics::SCENENAME_MAIN);
}
