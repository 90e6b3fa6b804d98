// Document reading and writing of render assets.
#include "engine/render/RenderAssets.h"

#include "engine/core/Json.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// Turns asset references in JSON into objects and back. Names go through resolvers installed by
// the application and held in one static State(), so those must be set before documents that use
// their names are read. Meshes and textures fall back to built-in ones, while materials and
// sprites have no fallback. The FieldTraits specialisations connect this to field reading and
// writing: meshes, textures and sprites are stored by name, materials as full objects and render
// textures as their dimensions. Problems are reported to the ReadContext, and reading goes on.
struct Resolvers {
    RenderAssets::Resolver<Mesh> mesh;
    RenderAssets::Resolver<Material> material;
    RenderAssets::Resolver<Texture> texture;
    RenderAssets::Resolver<Sprite> sprite;
};
Resolvers& State() {
    // Created on the first call, so a resolver can be installed even while other static objects
    // are being initialised.
    static Resolvers resolvers;
    return resolvers;
}

template <class T>
void ReadNamed(std::shared_ptr<T>& v, const Json& j, ReadContext& c, const char* kind,
               std::shared_ptr<T> (*find)(const std::string&)) {
    // Cleared first, so a wrong type or an unknown name leaves null and not the previous asset.
    v = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) return detail::ReadError(c, kind, j);
    std::string name = j.get<std::string>();
    v = find(name);
    if (!v) c.Error(std::string("no ") + kind + " named \"" + name + "\"");
}
}  // namespace

void RenderAssets::SetMeshResolver(Resolver<Mesh> r) {
    State().mesh = std::move(r);
}
void RenderAssets::SetMaterialResolver(Resolver<Material> r) {
    State().material = std::move(r);
}
void RenderAssets::SetTextureResolver(Resolver<Texture> r) {
    State().texture = std::move(r);
}
void RenderAssets::SetSpriteResolver(Resolver<Sprite> r) {
    State().sprite = std::move(r);
}

std::shared_ptr<Mesh> RenderAssets::FindMesh(const std::string& name) {
    // The resolver is asked first, so an application mesh named "Box" takes precedence over the
    // primitive.
    if (State().mesh)
        if (auto m = State().mesh(name)) return m;
    return Primitives::ByName(name);
}
std::shared_ptr<Material> RenderAssets::FindMaterial(const std::string& name) {
    return State().material ? State().material(name) : nullptr;
}
std::shared_ptr<Texture> RenderAssets::FindTexture(const std::string& name) {
    // As with meshes, the resolver can replace the built-in "white" and "black".
    if (State().texture)
        if (auto t = State().texture(name)) return t;
    if (name == "white") return Texture::white();
    if (name == "black") return Texture::black();
    return nullptr;
}
std::shared_ptr<Sprite> RenderAssets::FindSprite(const std::string& name) {
    return State().sprite ? State().sprite(name) : nullptr;
}

// Accepts three forms: null gives no material, a string returns whatever FindMaterial finds under
// that name, and an object builds a new material on each read. Any other type is an error and
// gives null.
std::shared_ptr<Material> RenderAssets::ReadMaterial(const Json& j, ReadContext& c) {
    if (j.is_null()) return nullptr;
    if (j.is_string()) {
        auto m = FindMaterial(j.get<std::string>());
        if (!m) c.Error("no material named \"" + j.get<std::string>() + "\"");
        return m;
    }
    if (!j.is_object()) {
        detail::ReadError(c, "a material name or {\"shader\": ...}", j);
        return nullptr;
    }
    std::string shaderName = JsonText(j, "shader", "Standard");
    Shader* shader = Shader::Find(shaderName);
    if (!shader) {
        c.Error("no shader named \"" + shaderName + "\"");
        // After an unknown shader the material continues with "Standard", so its other settings
        // are still read and their errors reported too.
        shader = Shader::Find("Standard");
    }
    auto m = std::make_shared<Material>(shader);
    if (j.contains("name") && j["name"].is_string()) m->name = j["name"].get<std::string>();
    if (j.contains("color")) {
        Color color = Colors::white;
        FieldTraits<Color>::Read(color, j["color"], c);
        m->SetColor(color);
    }
    // Without this member the material's queue is left alone; a value that is not a number is
    // reported and also changes nothing.
    if (const Json* queue = JsonMember(j, "queue")) {
        std::optional<int> number = JsonNumber<int>(*queue);
        if (number) m->SetRenderQueue(*number);
        else detail::ReadError(c, "a render queue number", *queue);
    }
    if (j.contains("floats") && j["floats"].is_object())
        for (auto& [key, value] : j["floats"].items()) {
            std::optional<float> number = JsonNumber<float>(value);
            if (number) m->SetFloat(key, *number);
            else detail::ReadError(c, "a number", value);
        }
    if (j.contains("colors") && j["colors"].is_object())
        for (auto& [key, value] : j["colors"].items()) {
            Color color{0};
            FieldTraits<Color>::Read(color, value, c);
            m->SetColor(key, color);
        }
    if (j.contains("keywords") && j["keywords"].is_array())
        for (const auto& k : j["keywords"])
            if (k.is_string()) m->EnableKeyword(k.get<std::string>());
    if (j.contains("texture") && j["texture"].is_string()) {
        auto texture = FindTexture(j["texture"].get<std::string>());
        if (!texture) c.Error("no texture named \"" + j["texture"].get<std::string>() + "\"");
        // An unknown name has been reported by now, and the null result is still passed on.
        m->SetMainTexture(texture);
    }
    return m;
}

// Uses the keys that ReadMaterial understands. The queue is written every time, while empty floats
// and keywords are left out.
Json RenderAssets::WriteMaterial(const Material& m) {
    Color color = m.color();
    Json j = {
        {"shader", m.shader()->name()}, {"name", m.name}, {"color", {color.r, color.g, color.b, color.a}}};
    j["queue"] = m.renderQueue();
    Json floats = Json::object();
    for (const auto& e : m.values().entries())
        if (e.kind == PropertySet::Kind::Float) floats[Shader::IDToName(e.id)] = e.value.x;
    if (!floats.empty()) j["floats"] = floats;
    if (!m.shaderKeywords().empty()) j["keywords"] = m.shaderKeywords();
    // A texture without a name is left out, since reading could not look it up.
    if (auto t = m.mainTexture(); t && !t->name.empty()) j["texture"] = t->name;
    return j;
}

void FieldTraits<std::shared_ptr<Mesh>>::Read(std::shared_ptr<Mesh>& v, const Json& j, ReadContext& c) {
    ReadNamed<Mesh>(v, j, c, "mesh", &RenderAssets::FindMesh);
}
void FieldTraits<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& v, Json& j, const WriteContext&) {
    // Only the name is stored, so reading back depends on FindMesh knowing it; the vertex data is
    // not in the document.
    j = v ? Json(v->name) : Json(nullptr);
}

void FieldTraits<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& v, const Json& j,
                                                  ReadContext& c) {
    v = RenderAssets::ReadMaterial(j, c);
}
void FieldTraits<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v, Json& j,
                                                   const WriteContext&) {
    // Written in full even if several fields share the material. Each of them gets its own
    // Material when the document is read again.
    j = v ? RenderAssets::WriteMaterial(*v) : Json(nullptr);
}

void FieldTraits<std::shared_ptr<Texture>>::Read(std::shared_ptr<Texture>& v, const Json& j, ReadContext& c) {
    ReadNamed<Texture>(v, j, c, "texture", &RenderAssets::FindTexture);
}
void FieldTraits<std::shared_ptr<Texture>>::Write(const std::shared_ptr<Texture>& v, Json& j,
                                                  const WriteContext&) {
    j = v ? Json(v->name) : Json(nullptr);
}

void FieldTraits<std::shared_ptr<RenderTexture>>::Read(std::shared_ptr<RenderTexture>& v, const Json& j,
                                                       ReadContext& c) {
    v = nullptr;
    if (j.is_null()) return;
    if (!j.is_object() || !j.contains("width") || !j.contains("height") || !j["width"].is_number_integer() ||
        !j["height"].is_number_integer())
        return detail::ReadError(c, "a render texture {\"width\": W, \"height\": H}", j);
    int w = j["width"].get<int>(), h = j["height"].get<int>();
    // Both sides must be from 1 to 8192; this is checked before anything is created, and v stays
    // null on failure.
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return c.Error("render texture size out of range");
    // The depth is optional and defaults to 24.
    v = RenderTexture::Create(w, h, JsonNumber<int>(j, "depth", 24));
}
void FieldTraits<std::shared_ptr<RenderTexture>>::Write(const std::shared_ptr<RenderTexture>& v, Json& j,
                                                        const WriteContext&) {
    // Only the dimensions and depth are kept, not the pixels, so reading creates a new render
    // texture.
    j = v ? Json{{"width", v->width()}, {"height", v->height()}, {"depth", v->depth()}} : Json(nullptr);
}

void FieldTraits<std::shared_ptr<Sprite>>::Read(std::shared_ptr<Sprite>& v, const Json& j, ReadContext& c) {
    ReadNamed<Sprite>(v, j, c, "sprite", &RenderAssets::FindSprite);
}
void FieldTraits<std::shared_ptr<Sprite>>::Write(const std::shared_ptr<Sprite>& v, Json& j,
                                                 const WriteContext&) {
    j = v ? Json(v->name) : Json(nullptr);
}

}  // namespace engine
