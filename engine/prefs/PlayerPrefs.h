// PlayerPrefs: the static preference calls the game makes, forwarded to the store the engine installs.
#pragma once

#include "engine/prefs/PrefsStore.h"

#include <string>
#include <string_view>

namespace engine {

// Main thread only. Until a store is installed (and after Use(nullptr)) the calls go to a store that
// lives in memory for the run.
class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    // Installs the store the calls go to; the caller keeps it alive while installed.
    static void Use(PrefsStore* store);
    static PrefsStore& Current();

    static bool SetString(std::string_view key, std::string_view value) {
        return Current().SetString(key, value);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return Current().GetString(key, defaultValue);
    }
    static bool SetInt(std::string_view key, int value) { return Current().SetInt(key, value); }
    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Current().GetInt(key, defaultValue);
    }
    static bool HasKey(std::string_view key) { return Current().HasKey(key); }
    static bool DeleteKey(std::string_view key) { return Current().DeleteKey(key); }
    static bool DeleteAll() { return Current().DeleteAll(); }
    static void Save() { Current().Save(); }

    // A group of writes on the current store that commit together at Commit() or not at all (see
    // PrefsStore::WriteGroup). Do not install another store while a group is open.
    //     PlayerPrefs::WriteGroup group;
    //     PlayerPrefs::SetString("s", s);
    //     PlayerPrefs::SetString("sl", sl);
    //     group.Commit();
    class WriteGroup : public PrefsStore::WriteGroup {
    public:
        WriteGroup() : PrefsStore::WriteGroup(Current()) {}
    };
};

}  // namespace engine
