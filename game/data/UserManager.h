// UserManager: everything the player has earned, saved to the preference store ("s" and "sl") after
// every change and announced through static change events. The only writer of the player's state.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "game/data/UserRecords.h"
#include "game/foundation/Singleton.h"

// What SetCloudData did with a text; refused texts leave the state and the store as they were.
struct CloudDataResult {
    bool applied = false;
    std::string error;  // why the text was refused (or could not be saved); empty when applied
    explicit operator bool() const { return applied; }
};

class UserManager : public Pellix::Util::PersistentSingleton<UserManager> {
public:
    // Preference keys of the two records, and where unreadable stored texts are kept aside.
    static constexpr std::string_view kSKey = "s";
    static constexpr std::string_view kSLKey = "sl";
    static constexpr std::string_view kSBackupKey = "s.bad";
    static constexpr std::string_view kSLBackupKey = "sl.bad";
    // Limits on a cloud text, which comes from outside the device.
    static constexpr size_t kMaxCloudTextBytes = 1024 * 1024;
    static constexpr int kMaxCloudNesting = 64;

    // The records; as scene settings they are the records a new player starts with.
    S s;
    SL sl;

    void Fields(engine::FieldVisitor& v) override;

    // --- persistence ---
    // Reads "s" and "sl" from the store. A store without "s" keeps the current records; stored texts
    // that cannot be read are kept aside under the backup keys and the new-player records are used.
    // Then applies the language and gives every missing list an empty one.
    void LoadData();
    // Writes "s" and "sl" together in one transaction; false when the store refused it (logged once
    // for a run of refusals; the game goes on with the records it has, and the store keeps its last save).
    bool SaveData();
    void Init();
    bool IsAppFirstStart() const { return s.appFirstStart == 0; }
    void SaveAppFirstStart();
    // The whole progress as {"s":{…},"sl":{…}}.
    std::string GetCloudData() const;
    // Replaces the progress with a cloud text. A text that is not a cloud record with both records,
    // has counts that are not decimal 32-bit integers, is over kMaxCloudTextBytes or nests deeper
    // than kMaxCloudNesting changes nothing and is refused with the reason.
    [[nodiscard]] CloudDataResult SetCloudData(std::string_view data);
    // The same checks without applying anything.
    static CloudDataResult CheckCloudData(std::string_view data, Cloud* cloud = nullptr);

    // The stored texts of both records, exactly as SaveData writes them.
    std::string STextForStore() const;
    std::string SLTextForStore() const;

    // --- options ---
    bool IsMute() const { return s.settingOption.isMute; }
    void SaveMute(bool isMute);
    std::string IsSetLanguage() const { return s.settingOption.language; }
    // Options of this device kept beside the saved records, each under its own key (so "s" and the
    // cloud record keep their shape): the spoken lines (on unless switched off) and the assist mode
    // (off unless switched on).
    static constexpr std::string_view kVoiceKey = "voiceOn";
    static constexpr std::string_view kAssistKey = "assistMode";
    bool IsVoiceOn() const;
    void SaveVoiceOn(bool on);
    bool IsAssistMode() const;
    void SaveAssistMode(bool on);
    void SaveLanguage(const std::string& language);

    // --- ownership sets: Get…ById returns the stored element or one with id 0 ---
    Character GetCharacterById(int characterId) const;
    bool IsHaveCharacter(int characterId) const { return GetCharacterById(characterId).id != 0; }
    void AddCharacter(int characterId);
    void SaveCharacter(Character character);

    AssemblyPieceCollection GetPieceById(int pieceId) const;
    bool IsHavePiece(int pieceId) const { return GetPieceById(pieceId).id != 0; }
    void AddPiece(int pieceId);
    void SavePiece(AssemblyPieceCollection piece);

    Skill GetSkillById(int skillId) const;
    bool IsHaveSkill(int skillId) const { return GetSkillById(skillId).id != 0; }
    void AddSkill(int skillId);
    void SaveSkill(Skill skill);

    CharacterTransform GetCharacterTransformById(int transformId) const;
    bool IsHaveCharacterTransform(int transformId) const {
        return GetCharacterTransformById(transformId).id != 0;
    }
    void AddCharacterTransform(int transformId);
    void SaveCharacterTransform(CharacterTransform transform);

    // In a test build every robot may skip its assembly and AddSkip stores nothing.
    AssemblySkip GetSkipkById(int characterId) const;
    bool IsHaveSkip(int characterId) const;
    void AddSkip(int characterId);
    void SaveAssemblySKip(AssemblySkip skip);

    PartsCollection GetPartsCollectionById(int partsId) const;
    bool IsHavePartsCollection(int partsId) const { return GetPartsCollectionById(partsId).id != 0; }
    void AddPartsCollection(int partsId);
    void SavePartsCollection(PartsCollection parts);

    CharacterCollection GetCharacterCollectionById(int characterId) const;
    bool IsHaveCharacterCollection(int characterId) const {
        return GetCharacterCollectionById(characterId).id != 0;
    }
    void AddCharacterCollection(int characterId);
    void SaveCharacterCollection(CharacterCollection collection);

    // Every mark counts as owned; the stored marks list keeps whatever was loaded.
    bool IsHaveMark(int /*obstacleId*/) const { return true; }
    void AddMark(int /*obstacleId*/) {}

    const std::vector<Character>& GetCharacters() const { return sl.characters; }
    const std::vector<AssemblyPieceCollection>& GetPieces() const { return sl.assemblyPieceCollections; }
    const std::vector<Skill>& GetSkills() const { return sl.skills; }
    const std::vector<CharacterTransform>& GetCharacterTransforms() const { return sl.characterTransforms; }
    const std::vector<AssemblySkip>& GetSkips() const { return sl.assemblySkips; }
    const std::vector<PartsCollection>& GetPartsCollections() const { return sl.partsCollections; }
    const std::vector<CharacterCollection>& GetCharacterCollections() const {
        return sl.characterCollections;
    }
    const std::vector<MarkCollection>& GetMarks() const { return sl.marks; }

    // --- counted items (32-bit; sums saturate at the limits instead of wrapping) ---
    // The stored item, or a new one with count "0" (not stored).
    Item GetItemById(int itemId) const;
    // Refused (logged, nothing changes) when the count is not a decimal 32-bit integer.
    void SaveItem(Item item);
    void AddItem(Item add);
    void AddCount(int itemId, const std::string& count);
    bool IsEnoughItem(const Item& use) const;
    // Does not check the balance: callers test IsEnoughItem first.
    void UseItem(Item use);
    void TestAddValueByItemId(int itemId) { AddCount(itemId, "10000"); }

    // --- purchases; the callback runs before the call returns ---
    // An owned robot answers true and costs nothing. Otherwise the price is taken and the robot owned
    // in one save (both or neither, also when the store refuses the write); a price that is not a
    // decimal count of at least 0, more than the player has, or robot id 0 answers false.
    void BuyCharacter(int npcId, Item priceItem, const std::function<void(bool)>& callback);

    // --- change events (raised after the change has been saved) ---
    using UserCharacterAddedHandler = std::function<void(int)>;
    using UserCharacterChangedHandler = std::function<void(int)>;
    using UserAssemblyPartChangedHandler = std::function<void(int)>;
    using UserSkillChangedHandler = std::function<void(int)>;
    using UserCharacterTransformChangedHandler = std::function<void(int)>;
    using UserAssemblySkipChangedHandler = std::function<void(int)>;
    using UserPartsCollectionChangedHandler = std::function<void(int)>;
    using UserCharacterCollectionChangedHandler = std::function<void(int)>;
    using UserItemChangedHandler = std::function<void(int)>;
    using UserOptionChangedHandler = std::function<void(SettingOption)>;

    static inline engine::Event<void(int)> OnUserCharacterAdded;
    static inline engine::Event<void(int)> OnUserCharacterChanged;
    static inline engine::Event<void(int)> OnUserAssemblyPartChanged;
    static inline engine::Event<void(int)> OnUserSkillChanged;
    static inline engine::Event<void(int)> OnUserCharacterTransformChanged;
    static inline engine::Event<void(int)> OnUserAssemblySkipChanged;
    static inline engine::Event<void(int)> OnUserPartsCollectionChanged;
    static inline engine::Event<void(int)> OnUserCharacterCollectionChanged;
    static inline engine::Event<void(int)> OnUserItemChanged;
    static inline engine::Event<void(SettingOption)> OnUserOptionChanged;

    // Whether this is a live build (false: a test build). The flow layer installs its check; with
    // none installed the build counts as live.
    static void UseLiveBuildCheck(std::function<bool()> check);
    static bool IsLiveBuild();

protected:
    void Awake() override;

private:
    bool ApplyStoredTexts(const std::string& sText, const std::string& slText);
    void KeepAside(bool hasS, const std::string& sText, bool hasSL, const std::string& slText,
                   const std::string& why);
    void ApplyLanguage();
    bool PayForCharacter(int npcId, const Item& priceItem);

    // The records a new player starts with, taken from the settings at creation.
    S newPlayerS_;
    SL newPlayerSL_;
    bool saveRefused_ = false;  // the last save was refused
};
