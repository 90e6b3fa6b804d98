// The content check at start: every document the catalogs list, the build scenes, the prefab folder,
// the sounds and the spoken lines are read the way the game will read them, before the first scene
// opens. Broken content then stops the run at once, naming the broken file, instead of leaving a
// child on a screen with no way on when a popup or a prefab fails later.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetSystem.h"

class ContentCheck {
public:
    // Every problem found, each naming its file, in the order the files are read (catalog entries,
    // then scenes, then the prefab folder, then sounds, then spoken lines); empty when the content is whole. Components
    // must be registered and the catalog's prefab source installed (OpenContent).
    static std::vector<std::string> Run(const std::filesystem::path& contentDir, const engine::AssetCatalog& catalog,
                                        const std::vector<std::string>& scenes);
};
