// The mark icons of a stage: for every skill of the stage's robots, a round badge with the skill's
// button picture (normal and pressed), packed into the stage's icon atlas (Obstacle_<Stage>).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Tables.h"

namespace stages {

// Writes <folder>/<atlas>.json and .png; the button pictures come from the robots' button atlas.
bool WriteMarkAtlas(const StageDef& stage, const RobotTables& robots, const std::filesystem::path& buttonAtlas,
                    const std::filesystem::path& folder, std::string& error);

}  // namespace stages
