// stagegen: makes the play stages into content/: content/stages/ (maps, obstacles, mark icon
// atlases, the stage world prefab, the catalog), the stage tables in content/tables/, the obstacle
// animators in content/animators/ and the fire's crackle in content/sounds/. It reads the robots'
// tables and button atlas (written by the robot generator) and never writes them.
#include <filesystem>
#include <iostream>
#include <map>

#include "Animators.h"
#include "Maps.h"
#include "Marks.h"
#include "Sounds.h"
#include "Tables.h"

namespace fs = std::filesystem;
using namespace stages;

namespace {

// Runs the whole generation once: it reads the robots' tables, builds and writes the models, maps
// and mark atlases stage by stage, and then writes the tables, catalog, world prefab, animators
// and sound. MakeTables has to come after the stage loop because it looks placements up in the
// finished model map. Problems go through Fail, which raises this shared count and lets the run go
// on, and the count decides the exit code at the end. Only wrong arguments and unreadable robot
// tables end the run early.
int failures = 0;
void Fail(const std::string& message) {
    std::cerr << "stagegen: " << message << "\n";
    ++failures;
}

// A failed write is counted and not thrown, so the files after it are still tried.
void Write(const fs::path& file, const Json& value) {
    std::string error;
    if (!WriteJson(file, value, error)) Fail(error);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path content = "content";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A --content with no folder after it fails this test and ends in the usage message with
        // exit code 2.
        if (a == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else {
            std::cerr << "usage: stagegen [--content <dir>]\n";
            return 2;
        }
    }
    RobotTables robots;
    robots.characters = ReadJson(content / "robots" / "tables" / "Data_Character.json");
    robots.skills = ReadJson(content / "robots" / "tables" / "Data_CharacterSkill.json");
    robots.adUnits = ReadJson(content / "robots" / "tables" / "Data_AdUnit.json");
    // Tested before the first write, so missing robot tables leave the existing content untouched.
    if (!robots.characters.is_array() || !robots.skills.is_array() || !robots.adUnits.is_array()) {
        Fail("the robot tables in " + (content / "robots" / "tables").string() + " cannot be read");
        return 1;
    }

    const fs::path out = content / "stages";
    std::vector<StageDef> stages = Stages();
    std::map<std::string, ObstacleModel> models;
    for (const StageDef& s : stages) {
        for (const ObstacleDesign& design : s.models) {
            std::string error;
            ObstacleModel model = BuildObstacle(design, content / "effects", error);
            // A model with an error is still written and stored, so MakeTables does not report it
            // again as having no model.
            if (!error.empty()) Fail(design.key + ": " + error);
            Write(out / "obstacles" / (design.key + ".json"), model.document);
            // The move must come after the document is written, as it may empty the model. A key
            // used by two stages keeps the later model and counts once in the closing message.
            models[design.key] = std::move(model);
        }
        Write(out / "maps" / (s.MapKey() + ".json"), BuildMap(s));
        std::string error;
        if (!WriteMarkAtlas(s, robots, content / "robots" / "sprites" / "PlayButtons.json", out / "sprites", error)) Fail(error);
    }

    std::vector<std::string> errors;
    StageTables tables = MakeTables(stages, models, robots, errors);
    for (const std::string& e : errors) Fail(e);
    Write(content / "tables" / "Data_Theme.json", tables.theme);
    Write(content / "tables" / "Data_Obstacle.json", tables.obstacle);
    Write(content / "tables" / "Data_MapWayPoint.json", tables.wayPoint);
    Write(content / "tables" / "Data_VCamOffset.json", tables.vcamOffset);
    Write(out / "catalog.json", tables.catalog);
    Write(out / "P_StageWorld.json", tables.stageWorld);
    Write(content / "animators" / (std::string(kPatientAnimator) + ".json"), PatientAnimator());
    Write(content / "animators" / (std::string(kPlantAnimator) + ".json"), PlantAnimator());
    std::string error;
    if (!WriteCrackleLoop(content / "sounds" / (std::string(kCrackleSound) + ".wav"), error)) Fail(error);

    // The output is already on disk here; exit code 1 tells the caller that some of it may be
    // missing or incomplete.
    if (failures) {
        std::cerr << "stagegen: " << failures << " problem(s)\n";
        return 1;
    }
    std::cout << "stagegen: " << stages.size() << " stages and " << models.size() << " obstacle models written to "
              << out.string() << "\n";
    return 0;
}
