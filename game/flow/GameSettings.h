// Build settings of the game: the test-build switch, the store pages and the capture folder name.
#pragma once

#include <string>

#include "engine/core/Fields.h"

namespace Pellix::Util {

struct GameSettings {
    bool isLive = false;  // false marks a test build
    std::string storeAndroidURL;
    std::string storeIOSURL;
    std::string captureFolderName;

    bool IsLive() const { return isLive; }
    const std::string& StoreAndroidURL() const { return storeAndroidURL; }
    const std::string& StoreIOSURL() const { return storeIOSURL; }
    const std::string& CaptureFolderName() const { return captureFolderName; }

    void Fields(engine::FieldVisitor& v) {
        MARVASK_FIELD(v, isLive);
        MARVASK_FIELD(v, storeAndroidURL);
        MARVASK_FIELD(v, storeIOSURL);
        MARVASK_FIELD(v, captureFolderName);
    }
};

}  // namespace Pellix::Util
