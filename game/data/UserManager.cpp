// UserManager: loading and saving the two records, cloud export and import, ownership sets, counted
// items and the change events.
#include "game/data/UserManager.h"

#include "engine/core/Debug.h"
#include "engine/loc/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/internal/ItemCount.h"
#include "game/data/internal/JsonRecords.h"

using engine::Debug;
using engine::PlayerPrefs;

namespace {

// Being a function-local static, the check is constructed on first use, so it can be installed
// from another file's static initialization.
std::function<bool()>& LiveBuildCheck() {
    static std::function<bool()> check;
    return check;
}

// Returns a default element when the id is not in the list. Callers tell "not owned" by its id of
// 0, as IsHaveSkip does, which is why 0 cannot serve as a real id. With duplicate ids the first
// one wins.
template <class E>
E FindById(const std::vector<E>& list, int id) {
    for (const E& element : list)
        if (element.id == id) return element;
    return E{};
}

// Replaces the element with the same id, or appends it.
template <class E>
void StoreById(std::vector<E>& list, const E& element) {
    for (E& existing : list) {
        if (existing.id == element.id) {
            existing = element;
            return;
        }
    }
    list.push_back(element);
}

// Replaces the item with the same item id, or appends it.
void StoreItem(std::vector<Item>& items, const Item& item) {
    for (Item& existing : items) {
        if (existing.itemId == item.itemId) {
            existing = item;
            return;
        }
    }
    items.push_back(item);
}

// Args is deduced from both the event and the values, so the types must match exactly: passing a
// long to an int event does not compile.
template <class... Args>
void Raise(const engine::Event<void(Args...)>& event, Args... args) {
    if (event.HasListeners()) event.Invoke(args...);
}

// Stores an ownership element, saves, then announces it on each event in turn.
template <class E, class... Events>
void StoreOwned(UserManager& user, std::vector<E>& list, const E& element, const Events&... events) {
    // The element is in the list and the save has been tried before the first event, so a listener
    // that asks the manager already finds it. The events go out in argument order; for a character
    // that is changed, then added.
    StoreById(list, element);
    user.SaveData();
    (Raise(events, element.id), ...);
}

// Every count must be a decimal 32-bit integer, or item operations could not use it.
bool CheckCounts(const SL& lists, const std::string& path, std::string& error) {
    for (size_t i = 0; i < lists.items.size(); ++i) {
        if (!ItemCount::Parse(lists.items[i].count)) {
            error = path + ".items[" + std::to_string(i) + "].count: \"" + lists.items[i].count +
                    "\" is not a decimal 32-bit integer";
            return false;
        }
    }
    return true;
}

// Reads both records from their JSON values; false with the reason when either is not of its shape.
bool ReadRecords(const DataJson::Json& sJson, const DataJson::Json& slJson, S& sOut, SL& slOut,
                 std::string& error) {
    // Reads into locals and moves them out at the end, so a good "s" followed by a bad "sl" leaves
    // both outputs untouched. ApplyStoredTexts relies on this when it passes the live records.
    S readS;
    SL readSL;
    if (!DataJson::ReadRecord(sJson, readS, "s", error)) return false;
    if (!DataJson::ReadRecord(slJson, readSL, "sl", error)) return false;
    if (!CheckCounts(readSL, "sl", error)) return false;
    sOut = std::move(readS);
    slOut = std::move(readSL);
    return true;
}

// The first backup uses the plain key and later ones get a number: key, key.2, key.3 and so on.
std::string BackupKey(std::string_view key, int n) {
    return n == 1 ? std::string(key) : std::string(key) + "." + std::to_string(n);
}

}  // namespace

void UserManager::Fields(engine::FieldVisitor& v) {
    PersistentSingleton<UserManager>::Fields(v);
    MARVASK_FIELD(v, s);
    MARVASK_FIELD(v, sl);
}

// The records as they stand here, before any stored progress is loaded, become the new-player
// progress that LoadData falls back to. LoadData must therefore run after this, or the fallback
// would not be the configured one.
void UserManager::Awake() {
    PersistentSingleton<UserManager>::Awake();
    newPlayerS_ = s;
    newPlayerSL_ = sl;
}

// The check is asked again on each IsLiveBuild call, so its answer may change during the run. An
// empty function returns to the default, which counts as a live build.
void UserManager::UseLiveBuildCheck(std::function<bool()> check) {
    LiveBuildCheck() = std::move(check);
}

bool UserManager::IsLiveBuild() {
    return !LiveBuildCheck() || LiveBuildCheck()();
}

// ---------------------------------------------------------------------------------------------------
// Persistence

void UserManager::LoadData() {
    // Four cases: with both keys the texts are read; with "s" alone or with unreadable texts the
    // records go back to the new-player ones; with "sl" alone or with neither key the records stay
    // as they are. The two records are used as a pair, so a readable half is not combined with a
    // new-player half.
    bool hasS = PlayerPrefs::HasKey(kSKey);
    bool hasSL = PlayerPrefs::HasKey(kSLKey);
    if (hasS) {
        std::string sText = PlayerPrefs::GetString(kSKey);
        std::string slText = hasSL ? PlayerPrefs::GetString(kSLKey) : std::string();
        if (!hasSL) {
            KeepAside(true, sText, false, slText, "there is a stored \"s\" but no \"sl\"");
            s = newPlayerS_;
            sl = newPlayerSL_;
        } else if (!ApplyStoredTexts(sText, slText)) {
            s = newPlayerS_;
            sl = newPlayerSL_;
        }
    } else if (hasSL) {
        // Without "s" the records stay as they are; keep the lone "sl" before a save replaces it.
        KeepAside(false, {}, true, PlayerPrefs::GetString(kSLKey), "there is a stored \"sl\" but no \"s\"");
    }
    // Runs in all cases, since the new-player records need a language as well.
    ApplyLanguage();
    // Lists that were missing or null in the stored text were read as empty lists already.
}

// Fills s and sl from the stored texts, or returns false with both unchanged after copying the
// texts aside. The caller then puts in the new-player records.
bool UserManager::ApplyStoredTexts(const std::string& sText, const std::string& slText) {
    std::string error;
    // Each text is measured by itself and before parsing, so an oversized text costs no parse.
    // When one fails, both are kept aside, because they belong together.
    for (const auto& [key, text] : {std::pair{kSKey, &sText}, std::pair{kSLKey, &slText}}) {
        if (text->size() <= kMaxCloudTextBytes) continue;
        KeepAside(true, sText, true, slText,
                  "\"" + std::string(key) + "\" is " + std::to_string(text->size()) + " bytes, more than the " +
                      std::to_string(kMaxCloudTextBytes) + " a saved progress may have");
        return false;
    }
    auto sJson = DataJson::Parse(sText, error, kMaxCloudNesting);
    if (!sJson) {
        KeepAside(true, sText, true, slText, "\"s\" is not JSON: " + error);
        return false;
    }
    auto slJson = DataJson::Parse(slText, error, kMaxCloudNesting);
    if (!slJson) {
        KeepAside(true, sText, true, slText, "\"sl\" is not JSON: " + error);
        return false;
    }
    if (!ReadRecords(*sJson, *slJson, s, sl, error)) {
        KeepAside(true, sText, true, slText, error);
        return false;
    }
    return true;
}

// Copies unreadable stored texts to the first free pair of backup keys before anything overwrites them.
void UserManager::KeepAside(bool hasS, const std::string& sText, bool hasSL, const std::string& slText,
                            const std::string& why) {
    std::string sKey, slKey;
    bool alreadyKept = false;
    // Both keys of a pair share one number, so the pair counts as free only when neither is taken.
    // If the first pair holds other texts, the new copy goes to number 2.
    for (int n = 1;; ++n) {
        sKey = BackupKey(kSBackupKey, n);
        slKey = BackupKey(kSLBackupKey, n);
        bool sTaken = PlayerPrefs::HasKey(sKey), slTaken = PlayerPrefs::HasKey(slKey);
        if (!sTaken && !slTaken) break;
        // The same unreadable texts may be met again on a later load. A pair with the same halves
        // present and the same contents counts as already kept, so repeated loads do not pile up
        // copies. A lone "s" matches only a pair that also lacks "sl".
        if (sTaken == hasS && slTaken == hasSL && (!hasS || PlayerPrefs::GetString(sKey) == sText) &&
            (!hasSL || PlayerPrefs::GetString(slKey) == slText)) {
            alreadyKept = true;
            break;
        }
    }
    bool kept = alreadyKept;
    if (!alreadyKept) {
        // The group commits both halves together, and its result decides which message is logged
        // below.
        PlayerPrefs::WriteGroup group;
        if (hasS) PlayerPrefs::SetString(sKey, sText);
        if (hasSL) PlayerPrefs::SetString(slKey, slText);
        kept = group.Commit();
    }
    std::string keys =
        hasS && hasSL ? "\"" + sKey + "\" and \"" + slKey + "\"" : "\"" + (hasS ? sKey : slKey) + "\"";
    if (kept) {
        Debug::LogError("Saved progress cannot be read (" + why + "); kept the stored text under " + keys +
                        " and continued with new-player progress");
    } else {
        Debug::LogError("Saved progress cannot be read (" + why + ") and could not be copied to " + keys +
                        "; continued with new-player progress");
    }
}

// With no language in the record the current one is copied into it; otherwise the record's
// language is made current. This changes memory only, so a newly filled language reaches the store
// with the next SaveData.
void UserManager::ApplyLanguage() {
    std::string& language = s.settingOption.language;
    if (language.empty()) {
        language = engine::Localization::CurrentLanguage();
    } else {
        engine::Localization::SetCurrentLanguage(language);  // an unknown name keeps the current one
    }
}

std::string UserManager::STextForStore() const {
    return DataJson::ToText(s);
}

std::string UserManager::SLTextForStore() const {
    return DataJson::ToText(sl);
}

bool UserManager::SaveData() {
    // Both texts are made before the group opens, and both keys are written in one commit, so the
    // stored pair comes from the same moment.
    std::string sText = STextForStore();
    std::string slText = SLTextForStore();
    PlayerPrefs::WriteGroup group;
    PlayerPrefs::SetString(kSKey, sText);
    PlayerPrefs::SetString(kSLKey, slText);
    bool saved = group.Commit();
    // Logs the first refusal in a row and stays quiet until a save succeeds again, since nearly
    // every change to the progress ends in a save.
    if (!saved && !saveRefused_)
        Debug::LogError("Progress could not be saved; the game goes on and the store keeps the previous save");
    saveRefused_ = !saved;
    return saved;
}

// The save after loading writes back what loading filled in or replaced, such as the language or
// the new-player records. LoadData has by then tried to copy unreadable texts to the backup keys.
void UserManager::Init() {
    LoadData();
    SaveData();
}

void UserManager::SaveAppFirstStart() {
    s.appFirstStart = 1;
    SaveData();
}

// Joins the two store texts by hand; both are JSON already, so no escaping is needed. The result
// has the shape that CheckCloudData expects.
std::string UserManager::GetCloudData() const {
    return "{\"s\":" + STextForStore() + ",\"sl\":" + SLTextForStore() + "}";
}

// Checks from cheap to costly: size, JSON syntax, the outer shape, then the records themselves.
// `cloud` may be null when just the verdict is wanted, and it is written only on success. The
// progress in memory and the store are not touched.
CloudDataResult UserManager::CheckCloudData(std::string_view data, Cloud* cloud) {
    if (data.size() > kMaxCloudTextBytes) {
        return {false, "the cloud text is " + std::to_string(data.size()) + " bytes, more than the " +
                           std::to_string(kMaxCloudTextBytes) + " allowed"};
    }
    std::string error;
    auto json = DataJson::Parse(data, error, kMaxCloudNesting);
    if (!json) return {false, "the cloud text is not readable JSON: " + error};
    if (!json->is_object()) return {false, "the cloud text is not a record {\"s\":…,\"sl\":…}"};
    // A null value is refused like a missing key, so a text such as {"s":null,"sl":{}} cannot pass
    // as an empty progress.
    for (const char* key : {"s", "sl"}) {
        auto it = json->find(key);
        if (it == json->end() || it->is_null())
            return {false, std::string("the cloud record has no \"") + key + "\""};
    }
    Cloud read;
    if (!ReadRecords((*json)["s"], (*json)["sl"], read.s, read.sl, error))
        return {false, "the cloud record is not readable: " + error};
    if (cloud) *cloud = std::move(read);
    return {true, {}};
}

CloudDataResult UserManager::SetCloudData(std::string_view data) {
    Cloud cloud;
    CloudDataResult result = CheckCloudData(data, &cloud);
    if (!result) {
        Debug::LogError("Cloud progress refused, nothing changed: " + result.error);
        return result;
    }
    // The old records are kept until the save succeeds. If the store refuses, they are put back,
    // so memory and store still agree on the previous progress.
    S previousS = s;
    SL previousSL = sl;
    s = std::move(cloud.s);
    sl = std::move(cloud.sl);
    if (!SaveData()) {
        s = std::move(previousS);
        sl = std::move(previousSL);
        return {false, "the cloud progress could not be saved; nothing changed"};
    }
    // The pass through the store applies the loading repairs and the language.
    LoadData();
    // Loading may have filled in an empty language, so the records are written once more.
    SaveData();
    return {true, {}};
}

// ---------------------------------------------------------------------------------------------------
// Options

void UserManager::SaveMute(bool isMute) {
    s.settingOption.isMute = isMute;
    SaveData();
    Raise(OnUserOptionChanged, s.settingOption);
}

// The voice and assist switches live under their own preference keys, outside "s" and "sl". They
// are therefore not part of the cloud text, and an import leaves them alone. A missing key means
// voice on and assist off.
bool UserManager::IsVoiceOn() const {
    return PlayerPrefs::GetInt(kVoiceKey, 1) != 0;
}

void UserManager::SaveVoiceOn(bool on) {
    if (!PlayerPrefs::SetInt(kVoiceKey, on ? 1 : 0)) engine::Debug::LogError("UserManager: the voice switch was not saved");
}

bool UserManager::IsAssistMode() const {
    return PlayerPrefs::GetInt(kAssistKey, 0) != 0;
}

void UserManager::SaveAssistMode(bool on) {
    if (!PlayerPrefs::SetInt(kAssistKey, on ? 1 : 0)) engine::Debug::LogError("UserManager: the assist switch was not saved");
}

// Stores the choice and announces it; the localization service is not switched here. ApplyLanguage
// does that at the next load.
void UserManager::SaveLanguage(const std::string& language) {
    s.settingOption.language = language;
    SaveData();
    Raise(OnUserOptionChanged, s.settingOption);
}

// ---------------------------------------------------------------------------------------------------
// Ownership sets. Id 0 is never owned, so granting it would only raise events; it is ignored.

Character UserManager::GetCharacterById(int characterId) const {
    return FindById(sl.characters, characterId);
}

// Add ignores an id that is already owned, so the events are not raised twice for one grant.
// SaveCharacter has no such test: it replaces the element and raises both events again. The other
// ownership sets follow the same pattern.
void UserManager::AddCharacter(int characterId) {
    if (characterId == 0 || IsHaveCharacter(characterId)) return;
    SaveCharacter(Character{characterId});
}

void UserManager::SaveCharacter(Character character) {
    StoreOwned(*this, sl.characters, character, OnUserCharacterChanged, OnUserCharacterAdded);
}

AssemblyPieceCollection UserManager::GetPieceById(int pieceId) const {
    return FindById(sl.assemblyPieceCollections, pieceId);
}

void UserManager::AddPiece(int pieceId) {
    if (pieceId == 0 || IsHavePiece(pieceId)) return;
    SavePiece(AssemblyPieceCollection{pieceId});
}

void UserManager::SavePiece(AssemblyPieceCollection piece) {
    StoreOwned(*this, sl.assemblyPieceCollections, piece, OnUserAssemblyPartChanged);
}

Skill UserManager::GetSkillById(int skillId) const {
    return FindById(sl.skills, skillId);
}

void UserManager::AddSkill(int skillId) {
    if (skillId == 0 || IsHaveSkill(skillId)) return;
    SaveSkill(Skill{skillId});
}

void UserManager::SaveSkill(Skill skill) {
    StoreOwned(*this, sl.skills, skill, OnUserSkillChanged);
}

CharacterTransform UserManager::GetCharacterTransformById(int transformId) const {
    return FindById(sl.characterTransforms, transformId);
}

void UserManager::AddCharacterTransform(int transformId) {
    if (transformId == 0 || IsHaveCharacterTransform(transformId)) return;
    SaveCharacterTransform(CharacterTransform{transformId});
}

void UserManager::SaveCharacterTransform(CharacterTransform transform) {
    StoreOwned(*this, sl.characterTransforms, transform, OnUserCharacterTransformChanged);
}

AssemblySkip UserManager::GetSkipkById(int characterId) const {
    return FindById(sl.assemblySkips, characterId);
}

// Outside a live build every skip counts as owned, whatever the list holds. AddSkip therefore
// stores nothing there, and test runs leave the list as it was.
bool UserManager::IsHaveSkip(int characterId) const {
    return !IsLiveBuild() || GetSkipkById(characterId).id != 0;
}

void UserManager::AddSkip(int characterId) {
    if (!IsLiveBuild() || characterId == 0 || IsHaveSkip(characterId)) return;
    SaveAssemblySKip(AssemblySkip{characterId});
}

void UserManager::SaveAssemblySKip(AssemblySkip skip) {
    StoreOwned(*this, sl.assemblySkips, skip, OnUserAssemblySkipChanged);
}

PartsCollection UserManager::GetPartsCollectionById(int partsId) const {
    return FindById(sl.partsCollections, partsId);
}

void UserManager::AddPartsCollection(int partsId) {
    if (partsId == 0 || IsHavePartsCollection(partsId)) return;
    SavePartsCollection(PartsCollection{partsId});
}

void UserManager::SavePartsCollection(PartsCollection parts) {
    StoreOwned(*this, sl.partsCollections, parts, OnUserPartsCollectionChanged);
}

CharacterCollection UserManager::GetCharacterCollectionById(int characterId) const {
    return FindById(sl.characterCollections, characterId);
}

void UserManager::AddCharacterCollection(int characterId) {
    if (characterId == 0 || IsHaveCharacterCollection(characterId)) return;
    SaveCharacterCollection(CharacterCollection{characterId});
}

void UserManager::SaveCharacterCollection(CharacterCollection collection) {
    StoreOwned(*this, sl.characterCollections, collection, OnUserCharacterCollectionChanged);
}

// ---------------------------------------------------------------------------------------------------
// Counted items

Item UserManager::GetItemById(int itemId) const {
    // An item that is not in the list is given back with count "0", so the arithmetic below needs
    // no special case for it. Id 0 matches nothing, even if a stored item carries it.
    for (const Item& item : sl.items)
        if (item.itemId == itemId && item.itemId != 0) return item;
    return Item{itemId, "0"};
}

void UserManager::SaveItem(Item item) {
    // A bad count must not get into the list: CheckCounts would refuse the whole record at the
    // next load, and the player would fall back to new-player progress because of one item.
    if (!ItemCount::Parse(item.count)) {
        Debug::LogError("Item " + std::to_string(item.itemId) + " not saved: its count \"" + item.count +
                        "\" is not a decimal 32-bit integer");
        return;
    }
    StoreItem(sl.items, item);
    SaveData();
    Raise(OnUserItemChanged, item.itemId);
}

void UserManager::AddItem(Item add) {
    AddCount(add.itemId, add.count);
}

// Both counts must parse before anything changes. SaveItem then stores the sum, saves and raises
// the event, so callers need do neither.
void UserManager::AddCount(int itemId, const std::string& count) {
    Item current = GetItemById(itemId);
    auto have = ItemCount::Parse(current.count);
    auto added = ItemCount::Parse(count);
    if (!have || !added) {
        Debug::LogError("Item " + std::to_string(itemId) + " unchanged: cannot add \"" + count + "\" to \"" +
                        current.count + "\" (counts are decimal 32-bit integers)");
        return;
    }
    SaveItem(Item{itemId, ItemCount::Text(ItemCount::SaturatingAdd(*have, *added))});
}

bool UserManager::IsEnoughItem(const Item& use) const {
    if (use.count.empty()) return false;
    auto have = ItemCount::Parse(GetItemById(use.itemId).count);
    auto needed = ItemCount::Parse(use.count);
    if (!have || !needed) return false;
    // The subtraction is done in 64 bits, so extreme 32-bit counts cannot overflow. Holding
    // exactly the price is enough: 5 - 5 gives 0 and passes, 3 - 5 gives -2 and fails.
    return int64_t{*have} - *needed >= 0;
}

// Whether the player holds enough is not tested here; that is the separate question IsEnoughItem
// answers, to be asked first.
void UserManager::UseItem(Item use) {
    Item current = GetItemById(use.itemId);
    auto have = ItemCount::Parse(current.count);
    auto used = ItemCount::Parse(use.count);
    if (!have || !used) {
        Debug::LogError("Item " + std::to_string(use.itemId) + " unchanged: cannot take \"" + use.count +
                        "\" from \"" + current.count + "\" (counts are decimal 32-bit integers)");
        return;
    }
    // Widening before the minus sign matters: negating -2147483648 does not fit in 32 bits.
    SaveItem(Item{use.itemId, ItemCount::Text(ItemCount::SaturatingAdd(*have, -int64_t{*used}))});
}

void UserManager::BuyCharacter(int npcId, Item priceItem, const std::function<void(bool)>& callback) {
    // An owned character reports success without paying, because the || skips PayForCharacter. The
    // callback runs before this method returns, and an empty one is skipped.
    bool bought = IsHaveCharacter(npcId) || PayForCharacter(npcId, priceItem);
    if (callback) callback(bought);
}

// The price leaves the account and the robot is owned in one write: both or neither reach the store.
bool UserManager::PayForCharacter(int npcId, const Item& priceItem) {
    auto price = ItemCount::Parse(priceItem.count);
    // Robot 0 is none, and a negative price would pay the player.
    if (npcId == 0 || !price || *price < 0 || !IsEnoughItem(priceItem)) return false;
    auto have = ItemCount::Parse(GetItemById(priceItem.itemId).count);
    if (!have) return false;
    // StoreItem and StoreById are used instead of SaveItem and SaveCharacter, which would save and
    // raise events halfway. With 500 held and a price of 300, the list gets 200 and the character,
    // followed by one save. If that is refused, this copy undoes both changes.
    SL previous = sl;
    Item left{priceItem.itemId, ItemCount::Text(ItemCount::SaturatingAdd(*have, -int64_t{*price}))};
    StoreItem(sl.items, left);
    StoreById(sl.characters, Character{npcId});
    if (!SaveData()) {
        sl = std::move(previous);
        return false;
    }
    // Raised only after the save has succeeded, so listeners do not hear of a purchase that is
    // rolled back.
    Raise(OnUserItemChanged, left.itemId);
    Raise(OnUserCharacterChanged, npcId);
    Raise(OnUserCharacterAdded, npcId);
    return true;
}
