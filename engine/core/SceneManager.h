// SceneManager: scenes by name or build index, loaded at once or in the background with held
// activation. A load replaces every scene but the keep-across-scenes one.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Fields.h"

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class GameObject;

// Progress of a background scene load. Progress stops at 0.9 until allowSceneActivation is true.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return isDone_; }
    bool allowSceneActivation = true;
    // Called once, on the main thread, right after the scene became active.
    std::function<void(AsyncOperation&)> completed;

private:
    friend class SceneManager;
    float progress_ = 0;
    bool isDone_ = false;
    std::string sceneName;
    int buildIndex = -1;
    std::future<std::shared_ptr<Json>> parsed;  // null: no document; a null value: not JSON
    std::shared_ptr<Json> document;
    bool parseDone = false;
    int framesSinceStart = 0;
};

class SceneManager {
public:
    // Reads a scene document's text by scene name; the default reads <content>/scenes/<name>.json.
    using DocumentSource = std::function<std::optional<std::string>(const std::string& sceneName)>;

    explicit SceneManager(std::string contentDir);
    ~SceneManager();

    // --- static facade over the current engine ---
    static void SetBuildScenes(std::vector<std::string> names);
    static int sceneCountInBuildSettings();
    static std::string GetSceneNameByBuildIndex(int index);
    static int GetBuildIndexByName(std::string_view name);
    static Scene* GetActiveScene();
    static Scene* GetSceneByName(std::string_view name);
    // The load happens at the start of the next frame; an unknown name is reported and ignored.
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // A new empty scene that becomes the active one (tests and tools).
    static Scene* CreateScene(std::string name);
    static void SetDocumentSource(DocumentSource source);

    // Raised after a scene was loaded and its objects awoken.
    static inline Event<void(Scene*)> sceneLoaded;
    static inline Event<void(Scene*)> sceneUnloaded;

    // --- engine internals ---
    void ProcessLoads();  // frame start: runs queued loads, advances background ones
    Scene* active() const { return active_; }
    Scene* persistentScene();
    std::vector<Scene*> LoadedScenes() const;
    void UnloadAll();

private:
    void BeginAsync(const std::shared_ptr<AsyncOperation>& op);
    bool Activate(const std::string& name, int buildIndex, const Json* document);
    std::optional<std::string> ReadDocument(const std::string& name) const;
    std::shared_ptr<AsyncOperation> StartAsync(std::string name, int buildIndex);

    std::string contentDir_;
    std::vector<std::string> buildScenes_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    DocumentSource source_;
    std::optional<std::pair<std::string, int>> pendingLoad_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
};

}  // namespace engine
