// The stage tables (Data_Theme, Data_Obstacle, Data_MapWayPoint, Data_VCamOffset), the catalog of
// content/stages/ and the stage world prefab, made from the stage definitions, the obstacle models
// and the robots' own tables (their ids, types and skills, which are read, never written).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Obstacles.h"
#include "Stages.h"

namespace stages {

// What the robot tables say about the robots of the stages.
struct RobotTables {
    Json characters;  // Data_Character
    Json skills;      // Data_CharacterSkill
    Json adUnits;     // Data_AdUnit
    // The row of the robot of `stage` in `mode` (0 dino, 1 car); null when none.
    const Json* Character(int stage, int mode) const;
    // The skill row of that robot with the action number; null when none.
    const Json* Skill(int stage, int mode, int actionId) const;
};

struct StageTables {
    Json theme, obstacle, wayPoint, vcamOffset, catalog, stageWorld;
};

// `models` maps asset keys to the built obstacle models. Problems go to `errors`.
StageTables MakeTables(const std::vector<StageDef>& stages, const std::map<std::string, ObstacleModel>& models,
                       const RobotTables& robots, std::vector<std::string>& errors);

// Obstacle ids: stage 1, mode 0, third obstacle -> 103; car mode -> 113.
int ObstacleId(const StageDef& stage, int mode, size_t index);
// The rewarded ad slot of a locked mark: the marks' own slot when the ad table has it, else the skills'.
std::string MarkAdUnit(const RobotTables& robots);

}  // namespace stages
