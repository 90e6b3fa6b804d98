// Wiring of the game's content at start: the asset system made from content/catalog.json, tables
// read through the common asset group, prefabs found through the catalog, and broken content
// reported once with the file's name (log, loading screen, non-zero exit code).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Engine.h"

// Reads the content folder's catalogs (catalog.json and one per subfolder) and makes the asset system for the
// run, with the table and prefab sources installed. A catalog that cannot be read is broken content:
// reported, and the asset system starts with whatever entries could be read.
std::unique_ptr<engine::AssetSystem> OpenContent(engine::Engine& engine);

// The game's terms (content/loc/Terms.json), then those of every content set that brings its own
// (content/<set>/loc/Terms.json, such as the robots' names). A file that cannot be read is logged, and
// the answer is false.
bool LoadContentTerms(const std::filesystem::path& contentDir);

// The sound manager reads and stores its mute switch as one of the player's saved options.
void InstallSoundOptions();
// DataManager reads its tables through AddressableManager::GetAssetByKey<std::string>.
void InstallAddressableTableSource();
// Documents find "prefab" entries through the catalog's prefab assets, else <content>/prefabs/.
void InstallCatalogPrefabSource();
// Text assets stored as .json files must parse: a corrupt one fails its load naming the file.
void RegisterContentAssetTypes();

// DataManager::Init(); when a table is broken, the loading screen shows which file. False then.
bool InitDataTables();

// Broken content: one message naming the file, in the log and on the loading screen; the engine
// stops with a non-zero exit code.
void ReportBrokenContent(const std::string& message);

// The catalog file of an asset key ("Data_Item" -> "tables/Data_Item.json"); empty when unknown.
std::string AssetFileOf(const std::string& key);
