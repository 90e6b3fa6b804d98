// The framework's small app-level manager: frame rate, the test-build switch and the store page.
#pragma once

#include <string>

#include "game/flow/GameSettings.h"
#include "game/foundation/Singleton.h"

namespace Pellix::Manager {

class PellixManager : public Pellix::Util::PersistentSingleton<PellixManager> {
public:
    Pellix::Util::GameSettings gameSettings;

    bool IsLive() const { return gameSettings.isLive; }
    const std::string& StoreURL() const { return gameSettings.storeAndroidURL; }
    const std::string& CaptureFolderName() const { return gameSettings.captureFolderName; }
    // Asks the platform to open the store page (storeAndroidURL).
    void OpenStore();

    void Fields(engine::FieldVisitor& v) override { MARVASK_FIELD(v, gameSettings); }
    static void Methods(engine::MethodTable& t) { t.Add("OpenStore", &PellixManager::OpenStore); }

protected:
    void Awake() override;
};

}  // namespace Pellix::Manager
