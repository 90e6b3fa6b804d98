// AssemblyPartSettings: the part atlases of the robots, one per robot and mode, named by their
// asset keys (the atlases themselves are loaded with the common asset group). Header-only, so the
// part notice of the collections can use it too.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/render/Sprite.h"
#include "game/flow/AddressableManager.h"
#include "game/flow/AddressablesSelectLoadData.h"

struct AssemblyPartSettings {
    std::vector<std::string> pieceAtlases;

    // The first listed atlas called `name`, from the loaded assets; nullptr when it is not listed or
    // not loaded.
    std::shared_ptr<engine::SpriteAtlas> GetAtlas(const std::string& name) const {
        for (const std::string& key : pieceAtlases) {
            if (key != name) continue;
            if (AddressableManager* common = AddressableManager::Instance.get())
                if (auto atlas = common->GetAssetByKey<engine::SpriteAtlas>(key)) return atlas;
            if (AddressablesSelectLoadData* robot = AddressablesSelectLoadData::Instance.get())
                if (auto atlas = robot->GetAssetByKey<engine::SpriteAtlas>(key)) return atlas;
            return nullptr;
        }
        return nullptr;
    }

    void Fields(engine::FieldVisitor& v) { MARVASK_FIELD(v, pieceAtlases); }
};
