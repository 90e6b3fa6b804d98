// Export and import of the progress file.
#include "game/data/SaveTransfer.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/data/UserManager.h"

namespace {

// Runs `work` with the live manager, or with one made (and loaded) for the call.
template <class Work>
bool WithUserManager(Work work) {
    // The live manager comes first because it holds the progress in memory; changing the store
    // behind its back would be undone by its next SaveData.
    if (UserManager* live = UserManager::Instance) return work(*live);
    engine::GameObject* holder = engine::GameObject::Create("SaveTransfer");
    UserManager* manager = holder->AddComponent<UserManager>();
    // Without this the work would see the component's starting records instead of the stored
    // progress.
    manager->LoadData();
    bool result = work(*manager);
    engine::Object::Destroy(holder);
    return result;
}

}  // namespace

bool ExportSave(const std::filesystem::path& file, std::string& error) {
    std::string text;
    // The work returns true in any case, so its result is dropped; success is decided by the file
    // write below.
    WithUserManager([&](UserManager& manager) {
        text = manager.GetCloudData();
        return true;
    });
    return engine::AtomicFile::Write(file, text, &error);
}

bool ImportSave(const std::filesystem::path& file, std::string& error) {
    std::error_code sizeError;
    auto size = std::filesystem::file_size(file, sizeError);
    if (sizeError) {
        error = "cannot read \"" + file.string() + "\": " + sizeError.message();
        return false;
    }
    // The size is checked before the file is opened, so an oversized file is not pulled into
    // memory. A file of exactly the limit passes.
    if (size > UserManager::kMaxCloudTextBytes) {
        error = "\"" + file.string() + "\" is " + std::to_string(size) + " bytes, more than the " +
                std::to_string(UserManager::kMaxCloudTextBytes) + " a saved progress may have";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read \"" + file.string() + "\"";
        return false;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    std::string text = contents.str();
    return WithUserManager([&](UserManager& manager) {
        // SetCloudData does the checking, saving and rolling back; here the file name is added to
        // its reason.
        CloudDataResult result = manager.SetCloudData(text);
        if (!result) error = "\"" + file.string() + "\" was not imported: " + result.error;
        return result.applied;
    });
}
