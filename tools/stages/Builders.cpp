// Small builders of prefab documents and the content's JSON writer.
#include "Builders.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace stages {

// Rounds to three decimals: 1.23456 becomes 1.235. A small negative such as -0.0004 rounds to -0,
// which compares equal to 0 and is replaced by plain 0.
float R3(float v) {
    float r = std::round(v * 1000.0f) / 1000.0f;
    return r == 0 ? 0.0f : r;  // no "-0"
}
Json V3(Vector3 v) { return {R3(v.x), R3(v.y), R3(v.z)}; }
Json Col(Color c) { return {R3(c.r), R3(c.g), R3(c.b), R3(c.a)}; }
Json Ref(const std::string& path) { return {{"ref", path}}; }
Json ComponentRef(const std::string& path, const std::string& component) {
    return {{"ref", path}, {"component", component}};
}

// Shortest text of a rounded number, used in mesh names: 0.35 gives "0.350" and then "0.35".
std::string Num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(R3(v)));
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The zero stripping stops at the point, so "10.000" becomes "10." and then "10"; the zero of
    // the ten itself is kept.
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}
// In the mesh names below the arguments go by position, so their order is part of the format.
// Sizes that agree to three decimals give the same name.
std::string BoxMesh(Vector3 s) { return "Box(" + Num(s.x) + "," + Num(s.y) + "," + Num(s.z) + ")"; }
std::string RoundedBoxMesh(Vector3 s, float radius, int segments) {
    return "RoundedBox(" + Num(s.x) + "," + Num(s.y) + "," + Num(s.z) + "," + Num(radius) + "," +
           std::to_string(segments) + ")";
}
std::string SphereMesh(float radius, int longitude, int latitude) {
    return "Sphere(" + Num(radius) + "," + std::to_string(longitude) + "," + std::to_string(latitude) + ")";
}
std::string CylinderMesh(float radius, float height, int segments) {
    return "Cylinder(" + Num(radius) + "," + Num(height) + "," + std::to_string(segments) + ")";
}
std::string ConeMesh(float radius, float height, int segments) {
    return "Cone(" + Num(radius) + "," + Num(height) + "," + std::to_string(segments) + ")";
}
std::string CapsuleMesh(float radius, float height, int segments, int rings) {
    return "Capsule(" + Num(radius) + "," + Num(height) + "," + std::to_string(segments) + "," +
           std::to_string(rings) + ")";
}
std::string TorusMesh(float radius, float tube, int segments, int sides) {
    return "Torus(" + Num(radius) + "," + Num(tube) + "," + std::to_string(segments) + "," + std::to_string(sides) + ")";
}

// Pose fields are written only when they differ from the defaults, so a missing field means
// position 0, rotation 0 or scale 1. Components and children are always present, as empty arrays
// at first.
Json Object(const std::string& name, Vector3 position, Vector3 rotation, Vector3 scale) {
    Json o = {{"name", name}};
    if (glm::length(position) > 1e-5f) o["position"] = V3(position);
    if (glm::length(rotation) > 1e-5f) o["rotation"] = V3(rotation);
    if (glm::length(scale - Vector3(1)) > 1e-5f) o["scale"] = V3(scale);
    o["components"] = Json::array();
    o["children"] = Json::array();
    return o;
}

void SetLayer(Json& object, const std::string& layer) { object["layer"] = layer; }

// Reaches only the children attached so far, and overwrites layers they already had. Call it after
// the last AddChild.
void SetLayerDeep(Json& object, const std::string& layer) {
    object["layer"] = layer;
    if (object.contains("children"))
        for (Json& child : object["children"]) SetLayerDeep(child, layer);
}

void AddComponent(Json& object, Json component) { object["components"].push_back(std::move(component)); }
// The child is taken by value, so changes made to the caller's variable afterwards do not reach
// the document. Finish a child before adding it.
void AddChild(Json& object, Json child) { object["children"].push_back(std::move(child)); }

// Gives the object a mesh and a renderer with a list of one material, but no collider; whoever
// needs the shape to be solid adds one.
Json Shape(const std::string& name, const std::string& mesh, Color color, Vector3 position, Vector3 rotation,
           Vector3 scale, const std::string& shader) {
    Json o = Object(name, position, rotation, scale);
    AddComponent(o, {{"type", "MeshFilter"}, {"sharedMesh", mesh}});
    AddComponent(o, {{"type", "MeshRenderer"}, {"sharedMaterials", Json::array({{{"shader", shader}, {"color", Col(color)}}})}});
    return o;
}

Json BoxCollider(Vector3 center, Vector3 size, bool isTrigger) {
    Json c = {{"type", "BoxCollider"}, {"center", V3(center)}, {"size", V3(size)}};
    // Written only when true, so a collider without the field is a solid one.
    if (isTrigger) c["isTrigger"] = true;
    return c;
}

Json SphereCollider(Vector3 center, float radius, bool isTrigger) {
    Json c = {{"type", "SphereCollider"}, {"center", V3(center)}, {"radius", R3(radius)}};
    if (isTrigger) c["isTrigger"] = true;
    return c;
}

// Moves each channel by a share of its distance to white: 0.6 with amount 0.25 gives 0.6 + 0.4 *
// 0.25 = 0.7. Alpha is kept.
Color Lighter(Color c, float amount) {
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}
Color Darker(Color c, float amount) { return {c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount), c.a}; }

namespace {
// True for an array of up to eight plain values, such as a vector or a colour, which then goes on
// one line. One nested object or array makes it false.
bool Flat(const Json& v) {
    if (!v.is_array() || v.size() > 8) return false;
    for (const Json& e : v)
        if (e.is_structured()) return false;
    return true;
}
// Writes the value from the current position on the line: the caller has already put the indent or
// key there, and adds the comma and line break after it. `depth` is the indent of the closing
// bracket, and entries go one space deeper.
void DumpTo(const Json& v, std::string& out, int depth) {
    std::string pad(static_cast<size_t>(depth) + 1, ' ');
    std::string close(static_cast<size_t>(depth), ' ');
    if (v.is_object()) {
        if (v.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        // Counts along with the iterator, so that the last entry can be told apart and gets no
        // comma.
        size_t i = 0;
        for (auto it = v.begin(); it != v.end(); ++it, ++i) {
            // Dumping the key as a JSON string adds its quotes and escapes special characters.
            out += pad + Json(it.key()).dump() + ": ";
            DumpTo(it.value(), out, depth + 1);
            out += i + 1 < v.size() ? ",\n" : "\n";
        }
        out += close + "}";
    } else if (v.is_array()) {
        if (v.empty()) {
            out += "[]";
            return;
        }
        if (Flat(v)) {
            out += "[";
            for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + v[i].dump();
            out += "]";
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < v.size(); ++i) {
            out += pad;
            DumpTo(v[i], out, depth + 1);
            out += i + 1 < v.size() ? ",\n" : "\n";
        }
        out += close + "]";
    } else {
        out += v.dump();
    }
}
}  // namespace

std::string Dump(const Json& value) {
    std::string text;
    DumpTo(value, text, 0);
    return text + "\n";
}

// Sets `error` only on failure. What create_directories reports is not looked at, because a folder
// that could not be made shows up as a stream that does not open. Binary mode keeps line ends as
// "\n" on each platform, so the bytes do not depend on where the tool runs.
bool WriteJson(const std::filesystem::path& file, const Json& value, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    if (!out || !(out << Dump(value))) {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Json(Json::value_t::discarded);
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off: broken or empty text gives a discarded value, the
    // same as a missing file above. Callers test is_discarded() before using the result.
    return Json::parse(text.str(), nullptr, false);
}

}  // namespace stages
