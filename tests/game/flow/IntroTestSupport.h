// Set-up shared by the intro-road and game-ads tests: the flow tests' engine on a copy of the
// content, plus the desktop platform services, the UI system with scripted pointers and every
// service component registered.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Json.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/services/Services.h"
#include "engine/ui/PointerSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/FlowTestSupport.h"
#include "game/services/ServiceComponents.h"
#include "game/services/ads/AdController.h"

namespace introtest {

// Ad slots for the copy's table: a banner, an app-open ad, the scene-change interstitial "3" and a
// rewarded slot.
inline const char* const kAdUnitTable = R"([
 {"id": "1", "adType": 4, "androidId": "banner", "iOSId": "banner"},
 {"id": "2", "adType": 3, "androidId": "open", "iOSId": "open"},
 {"id": "3", "adType": 2, "androidId": "scene", "iOSId": "scene"},
 {"id": "4", "adType": 1, "androidId": "reward", "iOSId": "reward"}
])";

class ServicesGameTest : public flowtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RegisterServiceComponents();
        engine::Screen::SetSize(1280, 720);
        engine::Platform::SetOffline(servicesConfig.offline);
        services = std::make_unique<engine::Services>(engine(), servicesConfig);
        ui = std::make_unique<engine::UiSystem>(engine());
        ui->SetPointerSource(&pointers);
    }
    void TearDown() override {
        engine_->Shutdown();
        ui.reset();
        services.reset();
        engine::Platform::SetOffline(false);
        Pellix::Ad::AdController::isLockAppOpen = false;
        Pellix::Ad::AdController::isOnceLockAppOpen = false;
        GameTest::TearDown();
    }
    // The copy's ad slot table (wherever its catalogs keep it) becomes `adUnitTable`.
    void ChangeContent() override {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
            if (entry.path().filename() != "catalog.json") continue;
            engine::Json catalog = engine::Json::parse(flowtest::ReadText(entry.path()), nullptr, false);
            if (!catalog.is_object() || !catalog.contains("assets")) continue;
            for (const auto& asset : catalog["assets"])
                if (asset.value("key", std::string()) == "Data_AdUnit")
                    flowtest::WriteText(content / asset.value("file", std::string()), adUnitTable);
        }
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / frameTime + 0.5f)); }
    // A finger's press and release at a screen point.
    void Tap(engine::Vector2 at) {
        pointers.Press(0, at);
        Step();
        pointers.Release(0);
        Step();
    }
    // Taps the centre of a UI element; false when it is missing.
    bool TapObject(const std::string& path) {
        engine::GameObject* target = engine::GameObject::Find(path);
        engine::RectTransform* rt = target ? engine::RectTransform::Of(target) : nullptr;
        if (!rt) return false;
        ui->ForceUpdateCanvases();
        Tap(engine::Vector2(rt->worldBounds().center));
        return true;
    }
    engine::DesktopAdNetwork& network() { return services->desktopAdNetwork(); }

    std::string adUnitTable = kAdUnitTable;
    engine::ServicesConfig servicesConfig;  // set before SetUp to start with other settings
    std::unique_ptr<engine::Services> services;
    std::unique_ptr<engine::UiSystem> ui;
    engine::ScriptedPointers pointers;
};

}  // namespace introtest
