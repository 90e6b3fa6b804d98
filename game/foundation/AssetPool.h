// A pool whose template is an asset (a prefab document): the pool's own template object is cloned
// under `parent`, named after the asset, and the asset is built once, asleep under a switched-off
// holder, so that only its clones wake up.
#pragma once

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "engine/core/GameObject.h"

namespace Pellix::Util {

// The new pool, or nullptr (logged with `who`) when the template has no TPool or the asset cannot be built.
template <class TPool>
TPool* MakeAssetPool(engine::GameObject* poolPrefab, engine::Transform* parent, const std::string& assetKey,
                     const engine::Json& asset, const std::string& who) {
    if (!poolPrefab) {
        engine::Debug::LogError(who + ": no pool template for \"" + assetKey + "\"");
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(poolPrefab, parent);
    object->name = assetKey;
    object->SetActive(true);
    auto* pool = object->GetComponent<TPool>();
    if (!pool) {
        engine::Debug::LogError(who + ": the pool template \"" + poolPrefab->name + "\" has no pool");
        return nullptr;
    }
    engine::GameObject* holder = engine::GameObject::Create("Template", object->transform());
    holder->SetActive(false);
    engine::DocumentResult built = engine::Documents::BuildObject(asset, holder->transform(), assetKey);
    for (const std::string& error : built.errors) engine::Debug::LogError(who + ": " + error);
    if (built.roots.empty()) return nullptr;
    pool->poolTemplate = built.roots.front();
    return pool;
}

}  // namespace Pellix::Util
