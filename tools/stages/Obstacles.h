// The obstacle models of the stages: prefab documents of every kind (fires, buildings, ordinary
// obstacles, patients, seeds, clouds, things in the air) in the looks the four themes use, with
// what the tables and close-up stands need to know about each model.
#pragma once

#include <filesystem>
#include <string>

#include "Builders.h"

namespace stages {

// Obstacle kinds as the game stores them.
enum class Kind : int { normal = 0, cloud = 1, building = 2, airborne = 3, fire = 4, patient = 5, plantSeeds = 6 };

// What a model looks like: its shape family and two colours of the theme.
struct ObstacleDesign {
    std::string key;    // asset key and ObstacleData.prefabName, "Obs_FireStation_TrashFire"
    Kind kind = Kind::normal;
    std::string look;   // "bin", "shed", "crates", "bunny", "flower", "rain", "balloons", ...
    Color main{1, 1, 1, 1};
    Color accent{1, 1, 1, 1};
    std::string atlas;  // the mark icon atlas of its theme
};

struct ObstacleModel {
    ObstacleDesign design;
    Json document;
    float radius = 1;     // half the widest side of its footprint
    float aimHeight = 1;  // height of its body (where the robot aims) above its root
    float top = 2;        // height of its top above its root
};

// Builds the model; `effects` is the folder of the effect templates that are copied into it.
ObstacleModel BuildObstacle(const ObstacleDesign& design, const std::filesystem::path& effects, std::string& error);

// Names of generated assets the obstacles use.
inline constexpr const char* kCrackleSound = "FireCrackleLoop";
inline constexpr const char* kPatientAnimator = "Obstacle_Patient";
inline constexpr const char* kPlantAnimator = "Obstacle_Plant";

// The flame that burning obstacles and fires show (a looping particle system emitting along +z).
Json FlameObject(const std::string& name, float size, bool playOnAwake);

}  // namespace stages
