// The two save records as the store gives them back ("s" and "sl", the first byte choosing which one
// is the input): a text that cannot be read is kept aside byte for byte and the player starts new;
// one that is read is written again as texts that read back the same.
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/UserManager.h"
#include "support/FuzzGame.h"

using engine::PlayerPrefs;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::FuzzGame& game = fuzz::FuzzGame::Get();
    // A new player's records as they reach the store, for the other record and for the refusals.
    UserManager* fresh = game.MakeUser();
    fresh->LoadData();
    const std::string newS = fresh->STextForStore(), newSL = fresh->SLTextForStore();
    game.DropUser(fresh);

    const bool inputIsS = data[0] & 1;
    const std::string text(fuzz::Text(data + 1, size - 1));
    UserManager* user = game.MakeUser();
    PlayerPrefs::SetString(UserManager::kSKey, inputIsS ? text : newS);
    PlayerPrefs::SetString(UserManager::kSLKey, inputIsS ? newSL : text);
    user->LoadData();
    std::string_view backupKey = inputIsS ? UserManager::kSBackupKey : UserManager::kSLBackupKey;
    if (PlayerPrefs::HasKey(backupKey)) {
        fuzz::Expect(PlayerPrefs::GetString(backupKey) == text, "a refused record is kept aside byte for byte");
        fuzz::Expect(user->STextForStore() == newS && user->SLTextForStore() == newSL,
                     "a refused record leaves a new player's progress");
    } else {
        const std::string s = user->STextForStore(), sl = user->SLTextForStore();
        fuzz::Expect(user->SaveData(), "an accepted record saves");
        user->LoadData();
        fuzz::Expect(user->STextForStore() == s && user->SLTextForStore() == sl,
                     "an accepted record written again reads back the same");
        fuzz::Expect(static_cast<bool>(UserManager::CheckCloudData(user->GetCloudData())),
                     "the progress read is a cloud record the game accepts");
    }
    game.DropUser(user);
    return 0;
}
