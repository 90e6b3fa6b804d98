// Render test fixtures: a headless engine with the null renderer, or with a real GL renderer on
// SDL's offscreen driver (skipped with a reason when no GL context can be made).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLBackend.h"
#include "engine/render/null/NullBackend.h"
#include "support/TestEngine.h"

namespace test {

enum class Backend { Null, GL };

class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(width, height);
        engine::Screen::SetSafeAreaOverride(std::nullopt);
    }
    void TearDown() override {
        if (renderer) engine().RemoveSystem(renderer.get());
        // Scene objects (and their meshes) go before the GL context.
        engine_.reset();
        renderer.reset();
        window.reset();
        EngineTest::TearDown();
    }
    // Makes the renderer; false (and the test skipped) when GL is asked for but unavailable.
    bool UseBackend(Backend backend, int samples = 1) {
        if (backend == Backend::Null) {
            renderer = std::make_unique<engine::RenderSystem>(std::make_unique<engine::NullBackend>());
        } else {
            std::string error;
            engine::OffscreenGL gl = engine::OpenOffscreenGL(width, height, samples, &error);
            if (!gl.backend) {
                skipReason = "no offscreen OpenGL 3.3 context: " + error;
                return false;
            }
            window = std::move(gl.window);
            renderer = std::make_unique<engine::RenderSystem>(std::move(gl.backend));
        }
        engine().AddSystem(renderer.get());
        return true;
    }

    engine::GameObject* Shape(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material, engine::Vector3 position) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
        go->AddComponent<engine::MeshRenderer>()->sharedMaterials = {std::move(material)};
        return go;
    }
    engine::Camera* MakeCamera(engine::Vector3 position, engine::Vector3 euler) {
        auto* go = engine::GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<engine::Camera>();
    }
    // Where failing runs keep their pictures.
    static std::string OutputPath(const std::string& file) {
        std::filesystem::path dir = std::filesystem::path(MARVASK_BINARY_DIR) / "test-output";
        std::filesystem::create_directories(dir);
        return (dir / file).string();
    }

    int width = 320;
    int height = 240;
    std::string skipReason;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::RenderSystem> renderer;
};

// Colours within a tolerance per channel (0..1), with a readable failure message.
inline ::testing::AssertionResult NearColor(engine::Color actual, engine::Color expected, float tolerance) {
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(actual[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
                   << expected.r << ", " << expected.g << ", " << expected.b << ") within " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace test
