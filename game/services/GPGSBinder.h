// The thin layer over the platform's game service: sign-in, and whole-text saved games opened
// with automatic conflict resolution (the last known good version wins).
#pragma once

#include "engine/services/GameService.h"

#include <functional>
#include <string>

namespace Pellix::Social {

class GPGSBinder {
public:
    // The single binder, made on first use.
    static GPGSBinder& Instance();

    void Init();
    // Calls back true only when the service reports success, with the local player.
    void Login(std::function<void(bool, engine::GameUser)> callback);
    void Logout();
    bool IsAuthenticated() const;
    // Opens `fileName` and writes the UTF-8 bytes of `data`; false when opening or writing fails.
    void SaveCloud(const std::string& fileName, const std::string& data, std::function<void(bool)> callback);
    // Opens `fileName` and reads its bytes as UTF-8 text; false (and "") when opening or reading fails.
    void LoadCloud(const std::string& fileName, std::function<void(bool, std::string)> callback);

    engine::IGameService* service() const;

private:
    bool initialised_ = false;
};

}  // namespace Pellix::Social
