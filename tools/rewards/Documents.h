// Small builders for the scene-object documents the rewards generator writes: objects with their
// transform, UI rectangles, images, texts, buttons, meshes and references.
#pragma once

#include <string>

#include "engine/core/Fields.h"
#include "engine/math/Math.h"

namespace rewards {

using engine::Color;
using engine::Json;
using engine::Vector2;
using engine::Vector3;

Json Vec(Vector2 v);
Json Vec(Vector3 v);
Json Col(Color c);

// {"name", "components", "children"}; active unless told.
Json Object(const std::string& name, Json components = Json::array(), Json children = Json::array(),
            bool active = true);
// Position, Euler rotation (degrees) and scale of a 3D object.
Json& Place(Json& object, Vector3 position, Vector3 rotation = Vector3(0.0f), Vector3 scale = Vector3(1.0f));

// --- UI ---
Json Rect(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f});
Json Stretch();
Json Picture(Color color, bool raycast = false);
// A text in the middle of its rectangle; `term` non-empty adds a LocalizedText of that term.
Json Label(int fontSize, Color color, const std::string& term = {});
// A reference to an object of the document (a path from its root), or one of its components.
Json Ref(const std::string& path, const std::string& component = {});
// One listener of a UI event: `method` of `component` on the object at `path`.
Json Call(const std::string& path, const std::string& component, const std::string& method);
Json Button(const std::string& path, Json onClick);
// Shows a sprite of a loaded atlas on the object's image or sprite renderer.
Json AtlasSprite(const std::string& atlas, const std::string& sprite, bool nativeSize = false);

// --- 3D ---
Json MeshFilter(const std::string& mesh);
Json MeshRenderer(Color color, const std::string& shader = "Unlit", bool castShadows = false);
// A shape: a primitive mesh with its colour.
Json Shape(const std::string& name, const std::string& mesh, Color color, Vector3 position, Vector3 rotation,
           Vector3 scale, const std::string& shader = "Unlit");

}  // namespace rewards
