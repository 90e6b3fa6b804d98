/*
 * Parks each request's callback in a static slot, then calls the answer method at once, which runs
 * the callback before raising the event.
 */
#include "game/services/NativeGameCenterPlugin.h"

namespace Pellix::Social {

void NativeGameCenterPlugin::SaveCloud(const std::string&, const std::string&, std::function<void(bool)> callback) {
    saveCallback_ = std::move(callback);
    SavedCloud(false);
}

void NativeGameCenterPlugin::LoadCloud(const std::string&, std::function<void(std::string, bool)> callback) {
    loadCallback_ = std::move(callback);
    LoadedCloud("", false);
}

void NativeGameCenterPlugin::SavedCloud(bool success) {
    // Emptying the slot before the call makes a callback run at most once, even when it starts
    // another save itself.
    if (auto cb = std::exchange(saveCallback_, nullptr)) cb(success);
    OnSavedCloud.Invoke(success);
}

void NativeGameCenterPlugin::LoadedCloud(const std::string& data, bool success) {
    if (auto cb = std::exchange(loadCallback_, nullptr)) cb(data, success);
    OnLoadedCloud.Invoke(data, success);
}

}  // namespace Pellix::Social
