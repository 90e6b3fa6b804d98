// Materials, their property storage and the standard shader's state rules.
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/render/Texture.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// PropertySet
// ---------------------------------------------------------------------------------------------
PropertySet::Entry& PropertySet::Slot(int id, Kind kind) {
    // Reusing the entry keeps ids unique, which Find and operator== rely on. Setting an id with
    // another kind relabels its entry rather than adding a second one.
    for (Entry& e : entries_) {
        if (e.id == id) {
            e.kind = kind;
            return e;
        }
    }
    entries_.push_back({id, kind, Vector4(0), nullptr});
    return entries_.back();
}

void PropertySet::SetFloat(int id, float value) {
    // The unused components are set to 0, so reading the id as a vector gives (value, 0, 0, 0).
    Slot(id, Kind::Float).value = Vector4(value, 0, 0, 0);
}
void PropertySet::SetVector(int id, Vector4 value) {
    Slot(id, Kind::Vector).value = value;
}
void PropertySet::SetTexture(int id, std::shared_ptr<Texture> texture) {
    Slot(id, Kind::Texture).texture = std::move(texture);
}

const PropertySet::Entry* PropertySet::Find(int id) const {
    for (const Entry& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

std::optional<float> PropertySet::GetFloat(int id) const {
    const Entry* e = Find(id);
    // Floats and vectors share the same storage, so a float read of a vector gives its x. A
    // texture entry counts as having no number.
    if (!e || e->kind == Kind::Texture) return std::nullopt;
    return e->value.x;
}

std::optional<Vector4> PropertySet::GetVector(int id) const {
    const Entry* e = Find(id);
    if (!e || e->kind == Kind::Texture) return std::nullopt;
    return e->value;
}

std::optional<std::shared_ptr<Texture>> PropertySet::GetTexture(int id) const {
    const Entry* e = Find(id);
    if (!e || e->kind != Kind::Texture) return std::nullopt;
    return e->texture;
}

void PropertySet::Remove(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

bool PropertySet::operator==(const PropertySet& other) const {
    // Order does not matter. With equal sizes and unique ids, finding each entry in the other set
    // is enough; no second pass the other way is needed.
    if (entries_.size() != other.entries_.size()) return false;
    for (const Entry& e : entries_) {
        const Entry* o = other.Find(e.id);
        if (!o || o->kind != e.kind || o->value != e.value || o->texture != e.texture) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Material
// ---------------------------------------------------------------------------------------------
namespace {
Shader* StandardShader() {
    // The lookup runs on the first call and its result is kept for later ones.
    static Shader* shader = Shader::Find("Standard");
    return shader;
}
int StId(std::string_view textureName) {
    // "_MainTex" becomes "_MainTex_ST", a vector with the scale in x and y and the offset in z and
    // w.
    return Shader::PropertyToID(std::string(textureName) + "_ST");
}
}  // namespace

// A null shader is replaced by the standard one, since the other methods use shader_ without a
// check. SetShader refuses null for the same reason.
Material::Material(Shader* shader) : shader_(shader ? shader : StandardShader()) {
    name = shader_->name();
}

// Texture pointers are copied, so both materials use the same textures. Copying a copy adds the
// suffix again: "Line (Instance) (Instance)".
Material::Material(const Material& other)
    : name(other.name + " (Instance)"),
      shader_(other.shader_),
      renderQueue_(other.renderQueue_),
      values_(other.values_),
      keywords_(other.keywords_),
      tags_(other.tags_) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, Color color) {
    auto material = std::make_shared<Material>(Shader::Find(shaderName));
    // Stored as the material's own value, so even the default white hides a default the shader has
    // for "_Color".
    material->SetColor(color);
    return material;
}

void Material::SetShader(Shader* shader) {
    if (!shader) {
        Debug::Log("Material::SetShader: no shader given for " + name);
        return;
    }
    shader_ = shader;
}

float Material::GetFloat(int id) const {
    // The material's own value wins, then the shader's default, then 0. An id that holds a texture
    // has no float here and falls through to the default.
    if (auto v = values_.GetFloat(id)) return *v;
    if (auto d = shader_->DefaultFloat(id)) return *d;
    return 0;
}

Vector4 Material::GetVector(int id) const {
    if (auto v = values_.GetVector(id)) return *v;
    if (auto d = shader_->DefaultColor(id)) return *d;
    return Vector4(0);
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    values_.SetTexture(Shader::PropertyToID(name), std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    // Null means either that no texture was set or that it was cleared; the shader's defaults are
    // not consulted.
    return values_.GetTexture(Shader::PropertyToID(name)).value_or(nullptr);
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) {
    int id = StId(name);
    // Scale and offset share one vector, so the current one is read first and the other half
    // written back. With offset (0.5, 0) stored, scale (2, 2) turns (1, 1, 0.5, 0) into (2, 2,
    // 0.5, 0).
    Vector4 st = values_.GetVector(id).value_or(Vector4(1, 1, 0, 0));
    values_.SetVector(id, {scale.x, scale.y, st.z, st.w});
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
    int id = StId(name);
    Vector4 st = values_.GetVector(id).value_or(Vector4(1, 1, 0, 0));
    values_.SetVector(id, {st.x, st.y, offset.x, offset.y});
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    Vector4 st = values_.GetVector(StId(name)).value_or(Vector4(1, 1, 0, 0));
    return {st.x, st.y};
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    Vector4 st = values_.GetVector(StId(name)).value_or(Vector4(1, 1, 0, 0));
    return {st.z, st.w};
}

bool Material::HasProperty(std::string_view name) const {
    int id = Shader::PropertyToID(name);
    return values_.Find(id) || shader_->HasProperty(id);
}

void Material::EnableKeyword(std::string_view keyword) {
    // The check keeps a keyword from being listed twice.
    if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

void Material::SetOverrideTag(std::string_view tag, std::string_view value) {
    if (value.empty()) {
        // An empty value removes the override, so GetTag goes back to the shader's tag. The map's
        // transparent comparison lets find take the string_view directly.
        if (auto it = tags_.find(tag); it != tags_.end()) tags_.erase(it);
        return;
    }
    tags_[std::string(tag)] = std::string(value);
}

std::string Material::GetTag(std::string_view tag, bool, std::string_view defaultValue) const {
    if (auto it = tags_.find(tag); it != tags_.end()) return it->second;
    if (auto own = shader_->GetTag(tag)) return *own;
    return std::string(defaultValue);
}

// The name and the shader stay as they are. The queue is copied even when it is -1, which puts
// this material back on its own shader's queue.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    values_ = other.values_;
    keywords_ = other.keywords_;
    tags_ = other.tags_;
    renderQueue_ = other.renderQueue_;
}

RenderState Material::renderState() const {
    const ShaderDesc& desc = shader_->desc();
    // A shader with a fixed state ignores the blend, depth and cull values set on the material.
    if (!desc.stateFromProperties) return desc.state;
    auto factor = [](float code) {
        // Codes are stored as floats, so they are rounded rather than cut: 4.9999 gives 5. A code
        // outside 0..10, such as 11, becomes One instead of an invalid enum value.
        int c = static_cast<int>(std::lround(code));
        return c >= 0 && c <= 10 ? static_cast<BlendFactor>(c) : BlendFactor::One;
    };
    RenderState s;
    s.srcBlend = factor(GetFloat("_SrcBlend"));
    s.dstBlend = factor(GetFloat("_DstBlend"));
    // The flag is a float too; 0.5 is the dividing line between off and on.
    s.zWrite = GetFloat("_ZWrite") >= 0.5f;
    int cull = static_cast<int>(std::lround(GetFloat("_Cull")));
    // Codes outside 0..2 fall back to culling back faces.
    s.cull = cull >= 0 && cull <= 2 ? static_cast<CullMode>(cull) : CullMode::Back;
    s.alphaTest = IsKeywordEnabled("_ALPHATEST_ON");
    s.premultiply = IsKeywordEnabled("_ALPHAPREMULTIPLY_ON");
    return s;
}

}  // namespace engine
