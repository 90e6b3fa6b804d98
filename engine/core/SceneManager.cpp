/*
 * Loads scenes from JSON documents and swaps them in for the ones that are loaded. The static
 * calls check the name or index against the build list and only queue work: LoadScene fills
 * pendingLoad_, and LoadSceneAsync starts a worker that reads and parses the text. ProcessLoads
 * later takes up both kinds, and Activate destroys the old scenes before it builds the new one.
 * The persistent scene is held apart from scenes_, so a load leaves it alone and only UnloadAll
 * clears its objects.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Scene.h"
#include "engine/core/internal/Lifecycle.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
SceneManager& Current() { return Engine::Get().scenes(); }
}  // namespace

SceneManager::SceneManager(std::string contentDir) : contentDir_(std::move(contentDir)) {
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

SceneManager::~SceneManager() { UnloadAll(); }

// --- static facade ---
void SceneManager::SetBuildScenes(std::vector<std::string> names) { Current().buildScenes_ = std::move(names); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Current().buildScenes_.size()); }

std::string SceneManager::GetSceneNameByBuildIndex(int index) {
    const auto& b = Current().buildScenes_;
    return index >= 0 && index < static_cast<int>(b.size()) ? b[index] : std::string();
}

int SceneManager::GetBuildIndexByName(std::string_view name) {
    const auto& b = Current().buildScenes_;
    auto it = std::find(b.begin(), b.end(), name);
    return it == b.end() ? -1 : static_cast<int>(it - b.begin());
}

// Unlike the other static calls, this one goes through Engine::Current() and gives null when there
// is no engine.
Scene* SceneManager::GetActiveScene() {
    Engine* e = Engine::Current();
    return e ? e->scenes().active_ : nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (Scene* s : Current().LoadedScenes())
        if (s->name() == name) return s;
    return nullptr;
}

void SceneManager::LoadScene(std::string_view name) {
    int index = GetBuildIndexByName(name);
    if (index < 0) {
        Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
        return;
    }
    // There is one slot, so a second LoadScene before the next ProcessLoads replaces the first.
    Current().pendingLoad_ = {std::string(name), index};
}

void SceneManager::LoadScene(int buildIndex) {
    std::string name = GetSceneNameByBuildIndex(buildIndex);
    if (name.empty()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return;
    }
    Current().pendingLoad_ = {name, buildIndex};
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int index = GetBuildIndexByName(name);
    if (index < 0) {
        Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
        return nullptr;
    }
    return Current().StartAsync(std::string(name), index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    std::string name = GetSceneNameByBuildIndex(buildIndex);
    if (name.empty()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return nullptr;
    }
    return Current().StartAsync(name, buildIndex);
}

Scene* SceneManager::CreateScene(std::string name) {
    SceneManager& m = Current();
    int index = GetBuildIndexByName(name);
    m.scenes_.push_back(std::make_unique<Scene>(std::move(name), index));
    // The other scenes stay loaded, and sceneLoaded is not raised.
    m.active_ = m.scenes_.back().get();
    return m.active_;
}

void SceneManager::SetDocumentSource(DocumentSource source) { Current().source_ = std::move(source); }

// --- internals ---
Scene* SceneManager::persistentScene() { return persistent_.get(); }

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    // The persistent scene is listed last, and only while it has roots, so GetSceneByName cannot
    // find it when empty.
    if (persistent_ && persistent_->rootCount() > 0) out.push_back(persistent_.get());
    return out;
}

std::optional<std::string> SceneManager::ReadDocument(const std::string& name) const {
    // A custom source replaces the files altogether: when it returns nothing, no file is tried.
    if (source_) return source_(name);
    std::ifstream in(std::filesystem::path(contentDir_) / "scenes" / (name + ".json"));
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::shared_ptr<AsyncOperation> SceneManager::StartAsync(std::string name, int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = std::move(name);
    op->buildIndex = buildIndex;
    // Read and parse on a worker; objects are made on the main thread at activation.
    std::string sceneName = op->sceneName;
    // The worker gets its own copies and so does not touch the manager's members. A custom source
    // is called on that worker thread and must be able to run there.
    DocumentSource source = source_;
    std::string dir = contentDir_;
    op->parsed = std::async(std::launch::async, [sceneName, source, dir]() -> std::shared_ptr<Json> {
        std::optional<std::string> text;
        if (source) {
            text = source(sceneName);
        } else {
            std::ifstream in(std::filesystem::path(dir) / "scenes" / (sceneName + ".json"));
            if (in) {
                std::stringstream ss;
                ss << in.rdbuf();
                text = ss.str();
            }
        }
        if (!text) return nullptr;
        std::optional<Json> j = Documents::Parse(*text, sceneName, nullptr);
        return std::make_shared<Json>(j ? std::move(*j) : Json(nullptr));  // null marks "not JSON"
    });
    asyncLoads_.push_back(op);
    return op;
}

void SceneManager::ProcessLoads() {
    if (pendingLoad_) {
        auto [name, index] = *pendingLoad_;
        // Emptied before Activate, so a LoadScene made by code that runs during activation is kept
        // for the next ProcessLoads.
        pendingLoad_.reset();
        std::optional<std::string> text = ReadDocument(name);
        if (!text) {
            Debug::LogError("Scene '" + name + "': document scenes/" + name + ".json was not found");
        } else {
            std::string error;
            std::optional<Json> doc = Documents::Parse(*text, "scenes/" + name + ".json", &error);
            if (!doc) Debug::LogError(error);
            else Activate(name, index, &*doc);
        }
    }
    // Background loads advance in order; only the first may activate.
    for (size_t i = 0; i < asyncLoads_.size(); ++i) {
        auto& op = asyncLoads_[i];
        op->framesSinceStart++;
        // The count is 1 in the first ProcessLoads after the start and 2 in the second, where
        // get() blocks if the worker is still busy. A future gives its result once, hence
        // parseDone.
        if (!op->parseDone && op->framesSinceStart >= 2) {
            // The parse ran on the worker since the load started; it is due one frame later.
            op->document = op->parsed.get();
            op->parseDone = true;
            op->progress_ = 0.9f;
        }
        // An operation held back by allowSceneActivation also holds back those behind it, though
        // they still get parsed.
        if (i == 0 && op->parseDone && op->allowSceneActivation) {
            // op refers to an element of the vector and dangles after the erase, so a shared
            // pointer is copied first.
            std::shared_ptr<AsyncOperation> keep = op;
            asyncLoads_.erase(asyncLoads_.begin());
            std::string docName = "scenes/" + keep->sceneName + ".json";
            if (!keep->document) {
                Debug::LogError("Scene '" + keep->sceneName + "': document " + docName + " was not found");
            } else if (keep->document->is_null()) {
                Debug::LogError(docName + ": not valid JSON");
            } else {
                Activate(keep->sceneName, keep->buildIndex, keep->document.get());
            }
            keep->progress_ = 1.0f;
            // A failed load is marked done and calls completed as well, so isDone alone does not
            // show that the scene was built.
            keep->isDone_ = true;
            if (keep->completed) keep->completed(*keep);
            break;
        }
    }
}

// Callers parse the document first, so a missing or malformed one leaves the current scenes in
// place.
bool SceneManager::Activate(const std::string& name, int buildIndex, const Json* document) {
    // The old scenes go first, so the new scene's managers find no stale instances.
    std::vector<std::unique_ptr<Scene>> old;
    old.swap(scenes_);
    active_ = nullptr;
    Lifecycle& life = Engine::Get().lifecycle();
    for (auto& scene : old) {
        // GetRootGameObjects returns a copy of the list, so the loop holds while destroyed objects
        // leave the scene.
        for (GameObject* root : scene->GetRootGameObjects()) life.DestroyNow(root);
        scene->loaded_ = false;
        sceneUnloaded.Invoke(scene.get());
    }
    // The Scene objects live until here so that sceneUnloaded handlers get a valid pointer; one
    // kept for longer dangles.
    old.clear();

    scenes_.push_back(std::make_unique<Scene>(name, buildIndex));
    Scene* scene = scenes_.back().get();
    active_ = scene;
    DocumentResult result = Documents::BuildScene(*document, scene, "scenes/" + name + ".json");
    for (const auto& e : result.errors) Debug::LogError(e);
    // Broken content is reported, but the scene stays active with what could be built, and
    // sceneLoaded is still raised.
    if (!result.ok()) Engine::Get().ReportContentError("scene '" + name + "' has broken content");
    sceneLoaded.Invoke(scene);
    return result.ok();
}

void SceneManager::UnloadAll() {
    Engine* e = Engine::Current();
    // Destroying objects needs the engine's Lifecycle, so without a current engine nothing is done
    // here.
    if (!e) return;
    Lifecycle& life = e->lifecycle();
    for (auto& scene : scenes_) {
        for (GameObject* root : scene->GetRootGameObjects()) life.DestroyNow(root);
    }
    scenes_.clear();
    active_ = nullptr;
    if (persistent_) {
        for (GameObject* root : persistent_->GetRootGameObjects()) life.DestroyNow(root);
    }
    // If this drops the last reference to an operation whose worker is still running, the
    // std::async future waits for that worker to end.
    asyncLoads_.clear();
}

}  // namespace engine
