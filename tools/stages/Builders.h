// Small builders of prefab documents shared by the stage writers: rounded numbers, shape mesh names,
// objects with their pose, renderers, colliders, references, and the JSON writer the content uses.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Fields.h"
#include "engine/math/Math.h"

namespace stages {

using engine::Color;
using engine::Json;
using engine::Vector3;

float R3(float v);
Json V3(Vector3 v);
Json Col(Color c);
Json Ref(const std::string& path);
Json ComponentRef(const std::string& path, const std::string& component);

// Mesh names the shape resolver knows ("RoundedBox(2,1,2,0.1,2)", "Sphere(1,16,10)", ...).
std::string Num(float v);
std::string BoxMesh(Vector3 size);
std::string RoundedBoxMesh(Vector3 size, float radius, int segments = 2);
std::string SphereMesh(float radius, int longitude = 16, int latitude = 10);
std::string CylinderMesh(float radius, float height, int segments = 16);
std::string ConeMesh(float radius, float height, int segments = 16);
std::string CapsuleMesh(float radius, float height, int segments = 12, int rings = 6);
std::string TorusMesh(float radius, float tube, int segments = 24, int sides = 8);

// An object with a name, an optional pose and layer; components and children are appended.
Json Object(const std::string& name, Vector3 position = Vector3(0), Vector3 rotation = Vector3(0),
            Vector3 scale = Vector3(1));
void SetLayer(Json& object, const std::string& layer);
// Sets the layer of the object and every object below it.
void SetLayerDeep(Json& object, const std::string& layer);
void AddComponent(Json& object, Json component);
void AddChild(Json& object, Json child);

// A drawn shape: its mesh and one material (the lit shader unless another is named).
Json Shape(const std::string& name, const std::string& mesh, Color color, Vector3 position = Vector3(0),
           Vector3 rotation = Vector3(0), Vector3 scale = Vector3(1), const std::string& shader = "Standard");
Json BoxCollider(Vector3 center, Vector3 size, bool isTrigger = false);
Json SphereCollider(Vector3 center, float radius, bool isTrigger = false);

// Colours a little lighter or darker (each channel moved toward white or black by `amount`).
Color Lighter(Color c, float amount);
Color Darker(Color c, float amount);

// The content's JSON form: one-space indents, short arrays of numbers on one line, a final newline.
std::string Dump(const Json& value);
bool WriteJson(const std::filesystem::path& file, const Json& value, std::string& error);
// Reads a content JSON file; a discarded value when it is missing or broken.
Json ReadJson(const std::filesystem::path& file);

}  // namespace stages
