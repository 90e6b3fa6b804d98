// The robot definition documents (content/robots/defs/<Key>.json): one robot in one mode as bones,
// parts made of shapes, assembly stages, eyes, animation roles, actions and skills, read into
// plain structs for the generator.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/math/Math.h"

namespace robots {

// A node of the rig; parts hang on bones and clips move bones.
struct Bone {
    std::string name;
    std::string parent;  // empty: under the model's root
    engine::Vector3 at{0.0f};
    engine::Vector3 turn{0.0f};  // Euler degrees
};

// One primitive: a shape name the robot mesh resolver knows, its colour and its pose in its bone.
struct Shape {
    std::string name;     // object name; empty: "Shape<n>"
    std::string mesh;     // "RoundedBox(1,1,1,0.3,2)" ...
    std::string color;    // palette name
    std::string texture;  // optional main texture (eyes)
    engine::Vector3 at{0.0f};
    engine::Vector3 turn{0.0f};
    engine::Vector3 scale{1.0f};
};

struct Part {
    std::string name;  // unique within the robot mode
    std::string bone;
    int stage = 1;  // 1-based puzzle stage
    int useAd = 0;
    std::vector<Shape> shapes;
};

struct Stage {
    float rotate = 0;   // camera yaw
    float rotateX = 0;  // camera pitch
};

// An empty node on a bone: where skill effects attach.
struct Anchor {
    std::string name;
    std::string bone;
    engine::Vector3 at{0.0f};
    engine::Vector3 turn{0.0f};
};

// One action button: its animator trigger and clip, the motion recipe that animates it, and its skill.
struct Action {
    std::string trigger;  // "isRoar"
    std::string name;     // "Roar": state "Armature|<devName>_Roar"
    std::string motion;   // recipe name
    float length = 1.5f;
    std::string pictogram;
    // Skill row values.
    float distance = 4;
    std::string effect = "NULL";
    engine::Vector3 effectPosition{0.0f};
    engine::Vector3 effectRotation{0.0f};
    float effectSize = 1;
    int effectCount = 1;
    float recycleDelayTime = 0.3f;
    float delayTime = 0.2f;
    float blockingTime = 0.2f;
    float waitBreakMoment = 1.0f;
    int isNeedSub = 0;
    std::string sound;
    int hasOpen = 0;
    // Effect placement on the model.
    std::string anchor;  // empty: world placement
    int sfxCount = 1;
    float sfxWait = 0;
};

struct RobotDef {
    std::filesystem::path file;
    std::string key;      // "MaxDino"
    std::string devName;  // "Max"
    int id = 0;
    int type = 0;
    int modeNum = 0;
    std::string variant;  // "PlayModeMax"
    std::map<std::string, engine::Color> palette;
    std::string accent;  // palette colour of the buttons and the icon ring
    std::vector<Bone> bones;
    std::vector<Part> parts;
    std::vector<Stage> stages;
    std::vector<Anchor> anchors;
    std::vector<Action> actions;  // action numbers 1..5 in order
    std::map<std::string, std::vector<std::string>> roles;  // "head": ["Head"], "legs": [...]
    std::string center;                                     // bone the cameras look at
    engine::Color iris{0.2f, 0.5f, 1.0f, 1.0f};
    std::vector<std::string> expressions;  // eye textures beyond "Normal"
    engine::Json variantFields = engine::Json::object();
    engine::Json play = engine::Json::object();  // flyHeight, cameraDistances, clear pose, collider ...
    engine::Json names = engine::Json::object();   // localised robot name
    engine::Json row = engine::Json::object();     // extra character-table values
    float walkLength = 1.0f;
    float idleLength = 2.0f;

    std::string BonePath(const std::string& bone) const;  // "Rig/Body/Head"
    const Bone* FindBone(const std::string& name) const;
    int stageCount() const { return static_cast<int>(stages.size()); }
};

// Reads one definition; nullopt and a message naming the file and the place on failure.
std::optional<RobotDef> ReadRobotDef(const std::filesystem::path& file, std::string& error);
// Every <Key>.json of the folder, ordered by id.
std::vector<RobotDef> ReadRobotDefs(const std::filesystem::path& folder, std::vector<std::string>& errors);

}  // namespace robots
