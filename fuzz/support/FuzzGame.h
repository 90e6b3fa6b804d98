// The headless game a fuzz target runs its inputs through: one engine for the whole run, every
// component registered, the shipped content, the preference store in memory, and a quiet log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

class UserManager;

namespace fuzz {

class FuzzGame {
public:
    // Made on first use; lives until the process ends.
    static FuzzGame& Get();

    engine::Engine& engine() { return *engine_; }
    // A user manager on an empty store, as a new player starts; DropUser removes it again.
    UserManager* MakeUser();
    void DropUser(UserManager* user);
    // Runs one frame (pending destroys included).
    void Step();
    // A file of the shipped content, as text ("" when missing).
    static std::string ContentText(const std::string& relative);

private:
    FuzzGame();
    engine::Engine* engine_ = nullptr;
};

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Stops the run with a message when a property of the reader does not hold (libFuzzer keeps the input).
[[noreturn]] void Fail(const std::string& what);
inline void Expect(bool holds, const std::string& what) {
    if (!holds) Fail(what);
}

}  // namespace fuzz
