// The player's saved records: "s" (first-start flag and options), "sl" (every owned set and the
// counted items) and the cloud record that carries both. Field order is the stored key order.
#pragma once

#include <string>
#include <vector>

#include "game/data/RecordFields.h"

struct SettingOption {
    bool isMute = false;
    std::string language;  // empty: not chosen yet

    template <class V>
    void Fields(V& v) {
        DATA_FIELD(v, isMute);
        DATA_FIELD(v, language);
    }
    bool operator==(const SettingOption&) const = default;
};

// The small record, stored under "s".
struct S {
    int appFirstStart = 0;  // 1 once the first start has finished its cloud check
    SettingOption settingOption;

    template <class V>
    void Fields(V& v) {
        DATA_FIELD(v, appFirstStart);
        DATA_FIELD(v, settingOption);
    }
    bool operator==(const S&) const = default;
};

// A counted item; `count` is a signed 32-bit decimal number carried as text.
struct Item {
    int itemId = 0;
    std::string count;

    template <class V>
    void Fields(V& v) {
        DATA_FIELD(v, itemId);
        DATA_FIELD(v, count);
    }
    bool operator==(const Item&) const = default;
};

// The elements of the ownership sets: one owned id each.
#define MARVASK_OWNED_ID_RECORD(Name)                 \
    struct Name {                                     \
        int id = 0;                                   \
        template <class V>                            \
        void Fields(V& v) {                           \
            DATA_FIELD(v, id);                        \
        }                                             \
        bool operator==(const Name&) const = default; \
    }

MARVASK_OWNED_ID_RECORD(Character);
MARVASK_OWNED_ID_RECORD(CharacterCollection);
MARVASK_OWNED_ID_RECORD(CharacterTransform);
MARVASK_OWNED_ID_RECORD(PartsCollection);
MARVASK_OWNED_ID_RECORD(Skill);
MARVASK_OWNED_ID_RECORD(MarkCollection);
MARVASK_OWNED_ID_RECORD(AssemblyPieceCollection);
MARVASK_OWNED_ID_RECORD(AssemblySkip);

#undef MARVASK_OWNED_ID_RECORD

// The lists record, stored under "sl".
struct SL {
    std::vector<Item> items;
    std::vector<Character> characters;
    std::vector<CharacterCollection> characterCollections;
    std::vector<CharacterTransform> characterTransforms;
    std::vector<PartsCollection> partsCollections;
    std::vector<Skill> skills;
    std::vector<MarkCollection> marks;
    std::vector<AssemblyPieceCollection> assemblyPieceCollections;
    std::vector<AssemblySkip> assemblySkips;

    template <class V>
    void Fields(V& v) {
        DATA_FIELD(v, items);
        DATA_FIELD(v, characters);
        DATA_FIELD(v, characterCollections);
        DATA_FIELD(v, characterTransforms);
        DATA_FIELD(v, partsCollections);
        DATA_FIELD(v, skills);
        DATA_FIELD(v, marks);
        DATA_FIELD(v, assemblyPieceCollections);
        DATA_FIELD(v, assemblySkips);
    }
    bool operator==(const SL&) const = default;
};

// The cloud record: the whole progress in one text, {"s":{…},"sl":{…}}.
struct Cloud {
    S s;
    SL sl;

    template <class V>
    void Fields(V& v) {
        DATA_FIELD(v, s);
        DATA_FIELD(v, sl);
    }
};
