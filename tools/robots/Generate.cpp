// Documents, animator controllers, tables, catalog and terms made from the robot definitions.
#include "Generate.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <set>

#include "Motions.h"
#include "PrefabParts.h"
#include "engine/physics/Rigidbody.h"

namespace robots {

using engine::Json;
using engine::Quaternion;
using engine::Vector3;

// Any mode number other than 0 counts as the car. The catalog builds its labels from this.
std::string ModeName(const RobotDef& d) { return d.modeNum == 0 ? "Dino" : "Car"; }
// The character table and the catalog both take their names from these helpers. Building a key by
// hand in one place would break the link between a row and its asset.
std::string AssemblyKey(const RobotDef& d) { return d.key + "_Assembly"; }
std::string PlayKey(const RobotDef& d) { return d.key + "_Play"; }
std::string AtlasKey(const RobotDef& d) { return d.key + "_Parts"; }
std::string PartSprite(const RobotDef& d, const Part& p) { return d.key + "_" + p.name; }
std::string IconSprite(const RobotDef& d) { return "Icon_" + d.key; }
std::string SkillSprite(const RobotDef& d, const Action& a, bool pressed) {
    return "Skill_" + d.key + "_" + a.name + (pressed ? "_P" : "_N");
}
std::string TransformSprite(const RobotDef& d, bool pressed) {
    return "Transform_" + d.key + (pressed ? "_P" : "_N");
}
// Serves as the state's name and as its clip's name, so the two match in the animator document.
std::string StateName(const RobotDef& d, const std::string& action) { return "Armature|" + d.devName + "_" + action; }

// Walks up from the bone to its root, then applies the chain from the root down. An unknown bone
// leaves the chain empty and gives the origin without rotation.
void ModelPose(const RobotDef& d, const std::string& bone, Vector3& position, Quaternion& rotation) {
    std::vector<const Bone*> chain;
    // The limit of 64 bones ends the walk even if the parents form a loop.
    for (const Bone* b = d.FindBone(bone); b && chain.size() < 64; b = b->parent.empty() ? nullptr : d.FindBone(b->parent))
        chain.push_back(b);
    position = Vector3(0.0f);
    rotation = Quaternion(1, 0, 0, 0);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // The offset is given in the parent's frame, so it is turned by the rotation gathered so
        // far before this bone's own turn is added. If a parent at (0, 1, 0) has a half turn about
        // y, a child at (1, 0, 0) ends up at (-1, 1, 0).
        position += rotation * (*it)->at;
        rotation = rotation * engine::Quat::Euler((*it)->turn);
    }
}

Json AnimatorDocument(const RobotDef& d) {
    Json parameters = Json::array({{{"name", "isWalk"}, {"type", "bool"}, {"default", false}}});
    Json states = Json::array();
    Json clips = Json::array();
    Json transitions = Json::array();
    Json any = Json::array();
    // Appends one clip under the name StateName gives, so the state that refers to it must use the
    // same action name.
    auto clip = [&](const std::string& action, const std::string& motion, float length) {
        Json c = MotionClip(d, StateName(d, action), motion, length);
        // One track per node and property.
        std::set<std::pair<std::string, std::string>> seen;
        Json tracks = Json::array();
        for (const Json& t : c["tracks"])
            if (seen.insert({t["path"].get<std::string>(), t["property"].get<std::string>()}).second) tracks.push_back(t);
        c["tracks"] = tracks;
        // Reading a missing key adds a null to the object, and null counts as empty, so this
        // clears both a missing and an empty list.
        if (c["events"].empty()) c.erase("events");
        clips.push_back(c);
    };
    std::string idle = StateName(d, "Idle"), walk = StateName(d, "Walk");
    states.push_back({{"name", idle}, {"clip", idle}, {"loop", true}});
    clip("Idle", "idle", d.idleLength);
    states.push_back({{"name", walk}, {"clip", walk}, {"loop", true}});
    clip("Walk", "walk", d.walkLength);
    // Walking is held by one bool: set, it leads from idle to walk; cleared, it leads back.
    transitions.push_back({{"from", idle}, {"to", walk}, {"duration", 0.15},
                           {"conditions", Json::array({{{"parameter", "isWalk"}, {"mode", "if"}}})}});
    transitions.push_back({{"from", walk}, {"to", idle}, {"duration", 0.15},
                           {"conditions", Json::array({{{"parameter", "isWalk"}, {"mode", "ifNot"}}})}});
    // Adds what one triggered action needs: its parameter, state, clip, a way in from any state
    // and, if asked for, a way back to idle.
    auto oneShot = [&](const std::string& trigger, const std::string& action, const std::string& motion, float length,
                       bool backToIdle) {
        bool known = false;
        // Several actions may share a trigger. The parameter is then declared once, while each
        // action still gets its own state.
        for (const Json& p : parameters) known = known || p["name"] == trigger;
        if (!known) parameters.push_back({{"name", trigger}, {"type", "trigger"}});
        std::string state = StateName(d, action);
        states.push_back({{"name", state}, {"clip", state}, {"loop", false}});
        clip(action, motion, length);
        // Instant, so the state reads as the action from the frame its trigger is taken: the robot
        // tells a clip that has not started from one that has played out by the idle state.
        any.push_back({{"to", state}, {"duration", 0}, {"canTransitionToSelf", false},
                       {"conditions", Json::array({{{"parameter", trigger}, {"mode", "if"}}})}});
        if (backToIdle)
            transitions.push_back({{"from", state}, {"to", idle}, {"hasExitTime", true}, {"exitTime", 1}, {"duration", 0.15}});
    };
    for (const Action& a : d.actions) oneShot(a.trigger, a.name, a.motion, a.length, true);
    oneShot("isClear", "Clear", "clear", 2.4f, true);
    // Change gets no transition back to idle, unlike the other one-shots, so the end of its clip
    // does not lead the robot into idle.
    oneShot("isChange", "Change", "change", 1.2f, false);
    oneShot("isSpawn", "Spawn", "spawn", 1.2f, true);
    return {{"parameters", parameters}, {"defaultState", idle}, {"states", states},     {"transitions", transitions},
            {"anyStateTransitions", any}, {"clips", clips}};
}

namespace {
// One skill row of robot mode `d`: action number `action` with id `id`.
Json SkillRow(const RobotDef& d, const Action& a, int action, int id) {
    // Pads to two digits: 7 gives Action_07 and 12 gives Action_12.
    std::string key = (action < 10 ? "Action_0" : "Action_") + std::to_string(action);
    // Action numbers count from 1 within a robot mode, while ids run on across the whole skill
    // table. An ad slot is named only when hasOpen is set, and that name must match the one
    // registered in MakeTables.
    return {{"id", id},
            {"characterId", d.id},
            {"modeNum", d.modeNum},
            {"actionId", action},
            {"actionKey", key},
            {"distance", a.distance},
            {"skillEffect", a.effect},
            {"positionX", R3(a.effectPosition.x)},
            {"positionY", R3(a.effectPosition.y)},
            {"positionZ", R3(a.effectPosition.z)},
            {"rotationX", R3(a.effectRotation.x)},
            {"rotationY", R3(a.effectRotation.y)},
            {"rotationZ", R3(a.effectRotation.z)},
            {"effectSize", a.effectSize},
            {"effectCount", a.effectCount},
            {"recycleDelayTime", a.recycleDelayTime},
            {"delayTime", a.delayTime},
            {"blockingTime", a.blockingTime},
            {"waitBreakMoment", a.waitBreakMoment},
            {"isNeedSub", a.isNeedSub},
            {"skillSpriteN", SkillSprite(d, a, false)},
            {"skillSpriteP", SkillSprite(d, a, true)},
            {"soundEffect", a.sound},
            {"hasOpen", a.hasOpen},
            {"adUnitId", a.hasOpen ? "Reward_Skill" : ""}};
}
}  // namespace

// Builds the tables in one pass over the robots, after a first pass that makes every robot's own
// skill rows. Ids are derived from the robot's id or from running counters, so changing the order
// of `defs` renumbers the skills.
Tables MakeTables(const std::vector<RobotDef>& defs) {
    Tables t;
    // Starting each table as an array makes one without rows come out as [] and not null.
    t.character = t.piece = t.skill = t.partsCollection = t.selectScenePosition = t.adUnit = t.item = Json::array();
    // Ad slots: the scene-change interstitial (the game shows the slot named "3" after each loading
    // screen), the top banner, the app-open ad, one per robot, and one per skill and part unlock kind.
    std::set<std::string> adUnits;
    auto ad = [&](const std::string& id, int type) {
        // The robot loop asks for the shared slots again for each robot; only the first request
        // for an id adds a row.
        if (!adUnits.insert(id).second) return;
        std::string unit = type == 1 ? "reward" : type == 2 ? "interstitial" : type == 3 ? "appopen" : "banner";
        t.adUnit.push_back({{"id", id}, {"adType", type}, {"androidId", "marvask-android-" + unit + "-" + id},
                            {"iOSId", "marvask-ios-" + unit + "-" + id}});
    };
    ad("3", 2);
    ad("Banner_Top", 4);
    ad("AppOpen", 3);
    // Items: coins first, then one collection entry per robot mode, then one parts piece per robot mode.
    t.item.push_back({{"id", 1}, {"devName", "Coin"}, {"itemType", 0}});
    // Each robot mode's own skills, in action-number order; ids 1, 2, ... in robot order.
    std::vector<std::vector<Json>> ownSkills;
    // The rows are made before the main loop because a robot also needs the skills of its mates,
    // which may come later in `defs`.
    int skillId = 1;
    for (const RobotDef& d : defs) {
        std::vector<Json> rows;
        for (size_t i = 0; i < d.actions.size(); ++i) rows.push_back(SkillRow(d, d.actions[i], static_cast<int>(i + 1), skillId++));
        ownSkills.push_back(rows);
    }
    // Copies continue after the last own id. If two modes of one type have 3 and 4 skills, their
    // own rows take 1 to 7, the first mode's copies 8 to 11 and the second's 12 to 14.
    int otherSkillId = skillId;
    for (const RobotDef& d : defs) {
        std::string robotAd = "Reward_" + d.devName;
        ad(robotAd, 1);
        ad("Reward_Skill", 1);
        ad("Reward_Part", 1);
        ad("Reward_Transform", 1);
        // Robot 12 gets items 112 and 212. The two ranges stay apart as long as robot ids are 1 to
        // 99.
        int collectionItem = 100 + d.id;
        int partsItem = 200 + d.id;
        // Values missing from the definition's own row fall back to the defaults given here. Mode
        // 0 uses the ad slot named after the robot, and other modes share the transform slot.
        Json row = {{"id", d.id},
                    {"type", d.type},
                    {"modeNum", d.modeNum},
                    {"mapId", d.type},
                    {"itemId", collectionItem},
                    {"devName", d.devName},
                    {"iconName", IconSprite(d)},
                    {"prefabName", AssemblyKey(d)},
                    {"pieceAtlasName", AtlasKey(d)},
                    {"playModePrefabName", PlayKey(d)},
                    {"hasOpen", d.row.value("hasOpen", 1)},
                    {"priceId", 1},
                    {"price", d.row.value("price", 0)},
                    {"transformOpen", d.row.value("transformOpen", 1)},
                    {"transformSpriteN", TransformSprite(d, false)},
                    {"transformSpriteP", TransformSprite(d, true)},
                    {"assemblySkip", d.row.value("assemblySkip", 1)},
                    {"adUnitId", d.modeNum == 0 ? robotAd : "Reward_Transform"}};
        t.character.push_back(row);
        // Counts on through the stages, so the order is unbroken over the whole robot.
        int order = 1;
        // Stages form the outer loop, so pieces are numbered by stage first and by their place in
        // the definition second. A part whose stage is outside 1 to stageCount gets no row.
        for (int s = 1; s <= d.stageCount(); ++s)
            for (size_t i = 0; i < d.parts.size(); ++i) {
                const Part& p = d.parts[i];
                if (p.stage != s) continue;
                // Robot 12's seventh piece gets id 1207. More than 99 parts would run into the
                // next robot's ids.
                t.piece.push_back({{"id", d.id * 100 + order}, {"characterId", d.id}, {"puzzleStageNumber", s},
                                   {"order", order}, {"modeNum", d.modeNum}, {"spriteName", PartSprite(d, p)},
                                   {"useAd", p.useAd}, {"adUnitId", p.useAd ? "Reward_Part" : ""}});
                ++order;
            }
        // The address difference is this robot's index in `defs`. It holds because the loop
        // variable is a reference; a copy would have an address outside the vector.
        for (const Json& skill : ownSkills[&d - defs.data()]) t.skill.push_back(skill);
        // The other mode's skills under this robot's id too: a transform plays them, and the stage
        // is cleared only when both modes' skills are owned. Ids after every robot's own skills.
        for (const RobotDef& mate : defs) {
            // Modes of the same robot share a type, and the id test leaves out the robot itself.
            if (mate.type != d.type || mate.id == d.id) continue;
            // Taken by value, since the id and characterId are rewritten and the mate's own rows
            // must stay as they are. The rest, modeNum and sprites included, remains the mate's.
            for (Json skill : ownSkills[&mate - defs.data()]) {
                skill["id"] = otherSkillId++;
                skill["characterId"] = d.id;
                t.skill.push_back(skill);
            }
        }
        t.item.push_back({{"id", collectionItem}, {"devName", "Collection_" + d.key}, {"itemType", 1}});
        t.item.push_back({{"id", partsItem}, {"devName", "PartsItem_" + d.key}, {"itemType", 1}});
        // Ties the parts item made just above to its robot, with the robot's icon as the picture.
        t.partsCollection.push_back({{"characterId", d.id}, {"priceId", 1}, {"itemId", partsItem},
                                     {"prefabName", IconSprite(d)}});
        // Each robot and its stage in front of its own showcase camera at (400 id, 7.25, -20), which looks
        // 20 degrees down along +z: the stage's top at y = 0 where the camera's view passes just below its
        // middle, the robot on it turned a little towards the camera, the scenery behind it.
        float x = 400.0f * d.id;
        // Rounded to two decimals to keep float noise out of the table: the default 2.2 gives
        // 1.716, stored as 1.72.
        float robotSize = std::round(d.play.value("selectSize", 2.2f) * 0.78f * 100.0f) / 100.0f;
        // Type 1 is the robot and type 2 its stage, so robot 12 gets ids 121 and 122. Both stand
        // 18 units ahead of the camera, where its view has sunk by about 6.55 to y = 0.7, a little
        // above the stage's top.
        t.selectScenePosition.push_back({{"id", d.id * 10 + 1}, {"type", 1}, {"characterId", d.id}, {"mapId", d.type},
                                         {"x", x}, {"y", 0}, {"z", -2}, {"rotationX", 0}, {"rotationY", 200},
                                         {"rotationZ", 0}, {"size", robotSize}});
        t.selectScenePosition.push_back({{"id", d.id * 10 + 2}, {"type", 2}, {"characterId", d.id}, {"mapId", d.type},
                                         {"x", x}, {"y", 0}, {"z", -2}, {"rotationX", 0}, {"rotationY", 0},
                                         {"rotationZ", 0}, {"size", 1.15}});
    }
    return t;
}

Json MakeCatalog(const std::vector<RobotDef>& defs) {
    Json assets = Json::array();
    auto add = [&](const std::string& key, const std::string& type, Json labels, const std::string& file) {
        assets.push_back({{"key", key}, {"type", type}, {"labels", labels}, {"file", file}});
    };
    // The file name is the table's key plus .json. The item and parts collection tables get no
    // entry here.
    for (const char* table : {"Data_Character", "Data_CharacterPiece", "Data_CharacterSkill",
                              "Data_SelectScenePosition", "Data_AdUnit"})
        add(table, "text", {"Data"}, std::string("robots/tables/") + table + ".json");
    for (const RobotDef& d : defs) {
        // The labels are built from devName and mode, while the keys are built from the robot's
        // key, so the two need not look alike.
        std::string prefix = d.devName + "_" + ModeName(d);
        add(AssemblyKey(d), "prefab", {prefix + "_Assembly"}, "robots/prefabs/" + AssemblyKey(d) + ".json");
        add(AtlasKey(d), "sprite atlas", {prefix + "_Sprite", "UI"}, "robots/sprites/" + AtlasKey(d) + ".json");
        add(PlayKey(d), "prefab", {"Character"}, "robots/prefabs/" + PlayKey(d) + ".json");
        // The controller is listed under the bare robot key and lies in the animators folder, not
        // under robots like the other assets.
        add(d.key, "animator controller", {"Character"}, "animators/" + d.key + ".json");
    }
    add(kIconAtlas, "sprite atlas", {"UI"}, std::string("robots/sprites/") + kIconAtlas + ".json");
    add(kButtonAtlas, "sprite atlas", {"UI", "Skill"}, std::string("robots/sprites/") + kButtonAtlas + ".json");
    return {{"assets", assets}};
}

Json MakeTerms(const std::vector<RobotDef>& defs) {
    Json terms = Json::object();
    for (const RobotDef& d : defs)
        if (!terms.contains(d.devName)) terms[d.devName] = d.names;
    return {{"languages", {"Korean", "English"}}, {"terms", terms}};
}

namespace {
// Short arrays of plain values on one line; everything else indented.
void Dump(const Json& j, std::string& out, int indent) {
    auto pad = [&](int n) { out.append(static_cast<size_t>(n), ' '); };
    // Six plain values cover vectors and rotations: [1,2,3] stays on one line, while seven numbers
    // go one to a line. A single nested value is enough to break the list up.
    bool flat = j.is_array() && j.size() <= 6 &&
                std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_primitive(); });
    bool flatObject = j.is_object() && j.size() <= 3 &&
                      std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_primitive(); });
    // Empty lists and objects also end here, so they are written as [] or {} without a line break.
    if (j.is_primitive() || flat || flatObject || j.empty()) {
        out += j.dump(-1, ' ', false);
        return;
    }
    if (j.is_array()) {
        out += "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            pad(indent + 2);
            Dump(j[i], out, indent + 2);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        pad(indent);
        out += "]";
        return;
    }
    out += "{\n";
    // Object iterators have no index, so i is counted alongside to leave the comma off after the
    // last member.
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        pad(indent + 2);
        // Dumping the key as a JSON value adds the quotes and escapes special characters in it.
        out += Json(it.key()).dump() + ": ";
        Dump(it.value(), out, indent + 2);
        out += i + 1 < j.size() ? ",\n" : "\n";
    }
    pad(indent);
    out += "}";
}
}  // namespace

// The text is built in full before the file is opened. A folder that cannot be made is not
// reported by itself; it shows when the file does not open. `error` is set only when false is
// returned.
bool WriteJson(const std::filesystem::path& file, const Json& value, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string text;
    Dump(value, text, 0);
    text += "\n";
    std::ofstream out(file, std::ios::binary);
    if (!out || !(out << text)) {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace robots
