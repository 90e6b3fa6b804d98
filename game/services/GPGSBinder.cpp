/*
 * Signs the player in and out and keeps whole texts as saved games on the platform's game service.
 * The service is looked up at each use and again inside the callbacks, because it may be gone by
 * the time an answer arrives. Saving and loading both open the named game first and then write or
 * read it. A failure at any stage ends the chain and reports false to the caller's callback, which
 * may be empty.
 */
#include "game/services/GPGSBinder.h"

#include "engine/core/Debug.h"
#include "engine/services/Services.h"

namespace Pellix::Social {

GPGSBinder& GPGSBinder::Instance() {
    // Built on the first call and kept until the program ends, so the callbacks below can hold a
    // plain this.
    static GPGSBinder binder;
    return binder;
}

engine::IGameService* GPGSBinder::service() const {
    engine::Services* services = engine::Services::Current();
    return services ? &services->gameService() : nullptr;
}

void GPGSBinder::Init() {
    // Login calls this each time; the flag makes the repeats do nothing.
    if (initialised_) return;
    initialised_ = true;
    engine::Debug::Log("GPGSBinder: game service ready (saved games on)");
}

void GPGSBinder::Login(std::function<void(bool, engine::GameUser)> callback) {
    Init();
    engine::IGameService* s = service();
    if (!s) {
        if (callback) callback(false, {});
        return;
    }
    s->Authenticate([this, callback](engine::SignInStatus status) {
        bool ok = status == engine::SignInStatus::Success;
        engine::IGameService* now = service();
        // The user is filled in only on success with the service still present. If the service
        // went away in between, the result is true with an empty user.
        if (callback) callback(ok, ok && now ? now->LocalUser() : engine::GameUser{});
    });
}

void GPGSBinder::Logout() {
    if (engine::IGameService* s = service()) s->SignOut();
}

bool GPGSBinder::IsAuthenticated() const {
    engine::IGameService* s = service();
    // No service counts as signed out.
    return s && s->IsAuthenticated();
}

void GPGSBinder::SaveCloud(const std::string& fileName, const std::string& data, std::function<void(bool)> callback) {
    engine::IGameService* s = service();
    if (!s) {
        if (callback) callback(false);
        return;
    }
    // The callback takes its own copy of data, since the caller's string may be gone before the
    // open finishes.
    s->OpenWithAutomaticConflictResolution(
        fileName, [this, data, callback](engine::SavedGameStatus status, engine::SavedGameMetadata game) {
            engine::IGameService* now = service();
            if (status != engine::SavedGameStatus::Success || !now) {
                if (callback) callback(false);
                return;
            }
            // Copies the text byte for byte without conversion, so LoadCloud gets back the same
            // bytes.
            std::vector<uint8_t> bytes(data.begin(), data.end());
            // Success is reported only after the commit, not after the open.
            now->CommitUpdate(game, std::move(bytes), [callback](engine::SavedGameStatus written, engine::SavedGameMetadata) {
                if (callback) callback(written == engine::SavedGameStatus::Success);
            });
        });
}

void GPGSBinder::LoadCloud(const std::string& fileName, std::function<void(bool, std::string)> callback) {
    engine::IGameService* s = service();
    if (!s) {
        if (callback) callback(false, "");
        return;
    }
    s->OpenWithAutomaticConflictResolution(
        fileName, [this, callback](engine::SavedGameStatus status, engine::SavedGameMetadata game) {
            engine::IGameService* now = service();
            if (status != engine::SavedGameStatus::Success || !now) {
                if (callback) callback(false, "");
                return;
            }
            now->ReadBinaryData(game, [callback](engine::SavedGameStatus read, std::vector<uint8_t> bytes) {
                if (read != engine::SavedGameStatus::Success) {
                    if (callback) callback(false, "");
                    return;
                }
                // Built from the byte range, so zero bytes inside the text survive. An empty save
                // gives true with an empty text, which the flag tells apart from a failure.
                if (callback) callback(true, std::string(bytes.begin(), bytes.end()));
            });
        });
}

}  // namespace Pellix::Social
