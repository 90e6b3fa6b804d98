// The bridge to the other platform's game service: on this platform every cloud call completes at
// once with failure. No game flow calls it.
#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <string>

namespace Pellix::Social {

class NativeGameCenterPlugin {
public:
    static inline engine::Event<void(bool)> OnSavedCloud;
    static inline engine::Event<void(std::string, bool)> OnLoadedCloud;

    static void SaveCloud(const std::string& data, const std::string& fileName, std::function<void(bool)> callback);
    static void LoadCloud(const std::string& fileName, std::function<void(std::string, bool)> callback);
    // Answers from the native side.
    static void SavedCloud(bool success);
    static void LoadedCloud(const std::string& data, bool success);

private:
    static inline std::function<void(bool)> saveCallback_;
    static inline std::function<void(std::string, bool)> loadCallback_;
};

}  // namespace Pellix::Social
