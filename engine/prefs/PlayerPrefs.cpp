// The store PlayerPrefs forwards to.
#include "engine/prefs/PlayerPrefs.h"

namespace engine {
namespace {

// Returns the pointer by reference so that Use can assign through it.
PrefsStore*& Installed() {
    static PrefsStore* store = nullptr;
    return store;
}

// Built on first use by the default constructor, which opens no file.
PrefsStore& MemoryStore() {
    static PrefsStore store;
    return store;
}

}  // namespace

void PlayerPrefs::Use(PrefsStore* store) { Installed() = store; }

PrefsStore& PlayerPrefs::Current() {
    PrefsStore* store = Installed();
    return store ? *store : MemoryStore();
}

}  // namespace engine
