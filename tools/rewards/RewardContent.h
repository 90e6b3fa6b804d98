// What the rewards generator knows and writes: the robots (from the robot tables), their
// collectable parts pieces, and the builders of the tables, names, prefabs, popups and icons.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/render/Image.h"

namespace rewards {

using engine::Json;

// Item ids: the coin, and each robot's parts pieces at 1000 x robot id + 1, 2, ...
inline constexpr int kCoinItemId = 1;
inline constexpr int kPartsItemIdsPerRobot = 1000;
inline constexpr const char* kCoinKey = "P_Coin";
inline constexpr const char* kIconAtlas = "RewardIcons";

struct Robot {
    int id = 0;
    std::string devName;    // "Max"
    std::string key;        // "MaxDino" (its part atlas without "_Parts")
    std::string atlas;      // "MaxDino_Parts"
    int itemId = 0;         // its character collection entry
    int obstacles = 0;      // obstacles of its stage
    std::vector<std::string> parts;  // its part pictures, in table order ("MaxDino_LegL" ...)
};

// One collectable parts piece: a robot's part, found in its stage.
struct Piece {
    int characterId = 0;
    int itemId = 0;
    std::string prefabName;  // the part's picture name, also the item's template and devName
    std::string atlas;       // the robot's part atlas, which holds the picture
    std::string part;        // the part's own name ("LegL")
};

struct Content {
    std::vector<Robot> robots;
    std::vector<Piece> pieces;
    Json robotNames;  // robot devName -> {"Korean", "English"}
};

// Reads the robot, part, theme and obstacle tables and the robot names; problems go to `errors`.
Content ReadContent(const std::string& contentDir, std::vector<std::string>& errors);

// Tables (JSON arrays) and names.
Json ItemTable(const Content& c);
Json PartsCollectionTable(const Content& c);
// {"languages", "terms"}: the pick-up, warning and item names; unknown part names go to `errors`.
Json Terms(const Content& c, std::vector<std::string>& errors);
Json Catalog(const Content& c);

// Prefab documents.
Json CoinPrefab();
Json PiecePrefab(const Piece& piece);
Json RewardsPrefab();
Json CoinCounterPrefab();
Json PickUpPopup();
Json WarningPopup();
Json BuyCharacterPopup();

// The pictures of the icon atlas: name and image.
struct Icon {
    std::string name;
    engine::Image image;
};
std::vector<Icon> Icons();

}  // namespace rewards
