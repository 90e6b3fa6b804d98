// Reading the robot definition documents.
#include "RobotDef.h"

#include "engine/core/Json.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace robots {

namespace {

using engine::Json;

// Turns JSON definition files into RobotDef structs and checks the references inside them. The
// reader helpers fetch one typed value each and return a fallback when it is absent or of the
// wrong type, noting the latter as an error. Only the first error is kept, and reading carries on
// after it. ReadRobotDef looks at that error once, at the end, and then returns either a whole
// definition or none. ReadRobotDefs does this for a folder, collecting one message per refused
// file.
struct Reader {
    std::string where;
    std::string error;
    bool Fail(const std::string& message) {
        // Later failures are often consequences of the first, so they must not overwrite it.
        if (error.empty()) error = where + ": " + message;
        return false;
    }
    engine::Vector3 Vec3(const Json& j, const char* key, engine::Vector3 fallback) {
        if (!j.contains(key)) return fallback;
        const Json& v = j[key];
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            Fail(std::string("\"") + key + "\" must be [x, y, z]");
            return fallback;
        }
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
    engine::Color Colour(const Json& v) {
        if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
            Fail("a colour is [r, g, b] or [r, g, b, a]");
            return engine::Colors::white;
        }
        // Three components mean an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1).
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
    }
    std::string Text(const Json& j, const char* key, std::string fallback = {}) {
        if (!j.contains(key)) return fallback;
        if (!j[key].is_string()) {
            Fail(std::string("\"") + key + "\" must be a text");
            return fallback;
        }
        return j[key].get<std::string>();
    }
    float Number(const Json& j, const char* key, float fallback) {
        if (!j.contains(key)) return fallback;
        if (!j[key].is_number()) {
            Fail(std::string("\"") + key + "\" must be a number");
            return fallback;
        }
        return j[key].get<float>();
    }
};

}  // namespace

std::string RobotDef::BonePath(const std::string& bone) const {
    std::vector<std::string> chain;
    std::string current = bone;
    // The limit of 64 steps ends the walk when bones name each other as parents in a circle.
    for (int guard = 0; !current.empty() && guard < 64; ++guard) {
        const Bone* b = FindBone(current);
        // A name without a bone ends the chain here, so an unknown starting bone gives an empty
        // path.
        if (!b) break;
        chain.push_back(b->name);
        current = b->parent;
    }
    std::string path;
    // The chain was collected from the bone upwards, so it is joined backwards: Head, Body, Rig
    // becomes "Rig/Body/Head".
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
    return path;
}

const Bone* RobotDef::FindBone(const std::string& name) const {
    // The first bone of that name wins. The returned pointer goes into the bones vector and is
    // good only until that vector changes or the definition goes away.
    for (const Bone& b : bones)
        if (b.name == name) return &b;
    return nullptr;
}

std::optional<RobotDef> ReadRobotDef(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions switched off, broken JSON comes back as a discarded value, which the next
    // check turns into an error message.
    Json j = Json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = file.string() + ": not a JSON object";
        return std::nullopt;
    }
    Reader r;
    r.where = file.filename().string();
    RobotDef d;
    d.file = file;
    d.key = r.Text(j, "key");
    d.devName = r.Text(j, "devName");
    // Whole numbers are read as float and then truncated, so 3.9 gives 3, and values above
    // 16777216 may lose their last digits.
    d.id = static_cast<int>(r.Number(j, "id", 0));
    d.type = static_cast<int>(r.Number(j, "type", 0));
    d.modeNum = static_cast<int>(r.Number(j, "modeNum", 0));
    d.variant = r.Text(j, "variant");
    d.center = r.Text(j, "center");
    d.accent = r.Text(j, "accent");
    d.walkLength = r.Number(j, "walkLength", 1.0f);
    d.idleLength = r.Number(j, "idleLength", 2.0f);
    // A missing id reads as 0, so the test for a positive id covers both a missing and a negative
    // one.
    if (d.key.empty() || d.devName.empty() || d.id <= 0 || d.variant.empty()) r.Fail("needs key, devName, id and variant");
    // The palette has to be filled before the parts are read, because each shape's colour is
    // looked up in it.
    if (j.contains("palette") && j["palette"].is_object())
        for (auto& [name, value] : j["palette"].items()) d.palette[name] = r.Colour(value);
    if (j.contains("iris")) d.iris = r.Colour(j["iris"]);
    if (j.contains("expressions") && j["expressions"].is_array())
        for (const Json& e : j["expressions"]) d.expressions.push_back(e.get<std::string>());
    // These sections are kept as raw JSON. One that is absent or not an object leaves the empty
    // object from the struct's default.
    for (const char* key : {"variantFields", "play", "names", "row"})
        if (j.contains(key) && j[key].is_object()) {
            if (std::string(key) == "variantFields") d.variantFields = j[key];
            else if (std::string(key) == "play") d.play = j[key];
            else if (std::string(key) == "names") d.names = j[key];
            else d.row = j[key];
        }
    if (j.contains("roles") && j["roles"].is_object())
        for (auto& [role, value] : j["roles"].items()) {
            // A single name is shorthand for a list of one: "Head" is stored like ["Head"].
            if (value.is_string()) d.roles[role] = {value.get<std::string>()};
            else if (value.is_array())
                for (const Json& v : value) d.roles[role].push_back(v.get<std::string>());
        }
    // Bones are read ahead of the parts, whose bone names are checked against this list. Passing
    // the struct's own value as the fallback keeps the defaults in one place, the header.
    for (const Json& b : j.value("bones", Json::array())) {
        Bone bone;
        bone.name = r.Text(b, "name");
        bone.parent = r.Text(b, "parent");
        bone.at = r.Vec3(b, "at", bone.at);
        bone.turn = r.Vec3(b, "turn", bone.turn);
        d.bones.push_back(bone);
    }
    for (const Json& s : j.value("stages", Json::array()))
        d.stages.push_back({r.Number(s, "rotate", 0), r.Number(s, "rotateX", 0)});
    for (const Json& a : j.value("anchors", Json::array())) {
        Anchor anchor;
        anchor.name = r.Text(a, "name");
        anchor.bone = r.Text(a, "bone");
        anchor.at = r.Vec3(a, "at", anchor.at);
        anchor.turn = r.Vec3(a, "turn", anchor.turn);
        d.anchors.push_back(anchor);
    }
    std::set<std::string> partNames;
    for (const Json& p : j.value("parts", Json::array())) {
        Part part;
        part.name = r.Text(p, "name");
        part.bone = r.Text(p, "bone");
        part.stage = static_cast<int>(r.Number(p, "stage", 1));
        part.useAd = static_cast<int>(r.Number(p, "useAd", 0));
        // insert() reports false in its second member when the name was already there.
        if (!partNames.insert(part.name).second) r.Fail("two parts are named \"" + part.name + "\"");
        if (!d.FindBone(part.bone)) r.Fail("part \"" + part.name + "\" hangs on an unknown bone \"" + part.bone + "\"");
        for (const Json& s : p.value("shapes", Json::array())) {
            Shape shape;
            shape.name = r.Text(s, "name");
            shape.mesh = r.Text(s, "mesh");
            shape.color = r.Text(s, "color", "white");
            shape.texture = r.Text(s, "texture");
            shape.at = r.Vec3(s, "at", shape.at);
            shape.turn = r.Vec3(s, "turn", shape.turn);
            shape.scale = r.Vec3(s, "scale", shape.scale);
            // The word "eyes" stands for the robot's own normal eye texture: with devName "Max" it
            // becomes "MaxEye_Normal", the name under which main writes that picture.
            if (!shape.texture.empty() && shape.texture == "eyes") shape.texture = d.devName + "Eye_Normal";
            // This also covers shapes without a colour: they get "white", which the palette must
            // then define.
            if (!d.palette.count(shape.color)) r.Fail("part \"" + part.name + "\" uses an unknown colour \"" + shape.color + "\"");
            part.shapes.push_back(shape);
        }
        d.parts.push_back(part);
    }
    for (const Json& a : j.value("actions", Json::array())) {
        Action act;
        act.trigger = r.Text(a, "trigger");
        act.name = r.Text(a, "name");
        act.motion = r.Text(a, "motion");
        act.length = r.Number(a, "length", act.length);
        // The action's name is the fallback here, so it has to be read before the pictogram.
        act.pictogram = r.Text(a, "pictogram", act.name);
        act.distance = r.Number(a, "distance", act.distance);
        act.effect = r.Text(a, "effect", act.effect);
        act.effectPosition = r.Vec3(a, "effectPosition", act.effectPosition);
        act.effectRotation = r.Vec3(a, "effectRotation", act.effectRotation);
        act.effectSize = r.Number(a, "effectSize", act.effectSize);
        act.effectCount = static_cast<int>(r.Number(a, "effectCount", static_cast<float>(act.effectCount)));
        act.recycleDelayTime = r.Number(a, "recycleDelayTime", act.recycleDelayTime);
        act.delayTime = r.Number(a, "delayTime", act.delayTime);
        act.blockingTime = r.Number(a, "blockingTime", act.blockingTime);
        act.waitBreakMoment = r.Number(a, "waitBreakMoment", act.waitBreakMoment);
        act.isNeedSub = static_cast<int>(r.Number(a, "isNeedSub", 0));
        act.sound = r.Text(a, "sound");
        act.hasOpen = static_cast<int>(r.Number(a, "hasOpen", 0));
        act.anchor = r.Text(a, "anchor");
        act.sfxCount = static_cast<int>(r.Number(a, "sfxCount", 1));
        act.sfxWait = r.Number(a, "sfxWait", 0);
        d.actions.push_back(act);
    }
    // Stages count from 1: with two stages, 1 and 2 pass while 0 and 3 are refused. A definition
    // without stages has a count of 0, so any part in it fails.
    for (const Part& p : d.parts)
        if (p.stage < 1 || p.stage > d.stageCount()) r.Fail("part \"" + p.name + "\" names a stage that does not exist");
    if (!r.error.empty()) {
        error = r.error;
        return std::nullopt;
    }
    return d;
}

std::vector<RobotDef> ReadRobotDefs(const std::filesystem::path& folder, std::vector<std::string>& errors) {
    std::vector<RobotDef> defs;
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields an empty range instead of
    // an exception; the code is reported after the loop.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::string error;
        if (auto d = ReadRobotDef(entry.path(), error)) defs.push_back(std::move(*d));
        else errors.push_back(error);
    }
    if (ec) errors.push_back(folder.string() + ": " + ec.message());
    // Directory order is unspecified, so sorting by id keeps the output the same from run to run.
    // Definitions with equal ids have no fixed order between them.
    std::sort(defs.begin(), defs.end(), [](const RobotDef& a, const RobotDef& b) { return a.id < b.id; });
    return defs;
}

}  // namespace robots
