// What the robot generator writes from the definitions: prefab documents (assembly and play model),
// animator controllers, the content tables, the catalog of the robot content and the name terms.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "RobotDef.h"
#include "engine/core/Fields.h"

namespace robots {

// Keys of what one robot mode ships.
std::string AssemblyKey(const RobotDef& d);   // "MaxDino_Assembly" (CharacterData.prefabName)
std::string PlayKey(const RobotDef& d);       // "MaxDino_Play" (CharacterData.playModePrefabName)
std::string AtlasKey(const RobotDef& d);      // "MaxDino_Parts" (CharacterData.pieceAtlasName)
std::string PartSprite(const RobotDef& d, const Part& p);  // "MaxDino_LegL"
std::string IconSprite(const RobotDef& d);    // "Icon_MaxDino"
std::string SkillSprite(const RobotDef& d, const Action& a, bool pressed);  // "Skill_MaxDino_Roar_N"
std::string TransformSprite(const RobotDef& d, bool pressed);              // "Transform_MaxDino_N"
std::string ModeName(const RobotDef& d);      // "Dino" or "Car"
std::string StateName(const RobotDef& d, const std::string& action);      // "Armature|Max_Roar"
inline constexpr const char* kIconAtlas = "RobotIcons";
inline constexpr const char* kButtonAtlas = "PlayButtons";
inline constexpr const char* kLockSprite = "lock_mid";
inline constexpr const char* kControlsAtlas = "Controls";  // content/controls/sprites/

// A bone's pose in the model's space (the rest pose).
void ModelPose(const RobotDef& d, const std::string& bone, engine::Vector3& position, engine::Quaternion& rotation);

engine::Json AssemblyPrefab(const RobotDef& d);
engine::Json PlayPrefab(const RobotDef& d);
// One part alone (its shapes around the part's origin), for its picture.
engine::Json PartObject(const RobotDef& d, const Part& p);
engine::Json AnimatorDocument(const RobotDef& d);

struct Tables {
    engine::Json character, piece, skill, partsCollection, selectScenePosition, adUnit, item;
};
Tables MakeTables(const std::vector<RobotDef>& defs);
engine::Json MakeCatalog(const std::vector<RobotDef>& defs);
engine::Json MakeTerms(const std::vector<RobotDef>& defs);

// Writes JSON with two-space indents and one line per short array; false and a message on failure.
bool WriteJson(const std::filesystem::path& file, const engine::Json& value, std::string& error);

}  // namespace robots
