// What each of the four play stages holds: its theme row, its colours, the obstacle models it uses,
// the spots obstacles stand on, and for each robot mode the obstacles in table order with the action
// that clears them.
#pragma once

#include <string>
#include <vector>

#include "Obstacles.h"

namespace stages {

// One obstacle of a stage in one mode: its model, the skill's action number, a locked mark, its spot.
struct Placement {
    std::string model;
    int actionId = 1;
    int hasOpen = 0;
    int spot = 0;
};

struct Spot {
    float x = 0;
    float z = 0;
};

struct Palette {
    Color ground, groundEdge, path, fence, fenceTop, building, roof, trim, tree, trunk, far;
};

struct StageDef {
    int id = 0;             // ThemeData.id, also the theme key (ThemeData.characterId)
    std::string name;       // "FireStation": Map_<name>, Select_<name>, Obstacle_<name>
    std::string devName;    // the robot that plays here
    Palette colors;
    float skyboxTransition = 0;
    std::vector<ObstacleDesign> models;
    std::vector<Spot> spots;
    std::vector<Placement> modes[2];  // dino (0) and car (1)
    Vector3 start{0, 0, -13};
    float startHeading = 0;
    // Height at which a flying robot of a mode stands in a close-up of an obstacle on the ground.
    float standHeight[2] = {0, 0};

    std::string MapKey() const { return "Map_" + name; }
    std::string AtlasKey() const { return "Obstacle_" + name; }
    const ObstacleDesign* Model(const std::string& key) const;
};

std::vector<StageDef> Stages();

// The way-point height of a model of that kind (clouds and things in the air float).
float StandingHeight(Kind kind);

}  // namespace stages
