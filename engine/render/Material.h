// Material: a shader plus the values it draws with (floats, ints, colours, textures with scale and
// offset), keywords, override tags and a render queue. Renderers share materials through
// std::shared_ptr; Renderer::materials() gives a renderer its own copies.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/MaterialProperties.h"
#include "engine/render/Shader.h"

namespace engine {

class Texture;

class Material {
public:
    explicit Material(Shader* shader);
    // A copy with the same shader and values, named "<name> (Instance)".
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    // A new material using the named shader ("Standard" when the name is unknown).
    static std::shared_ptr<Material> Create(std::string_view shaderName, Color color = Colors::white);

    std::string name;

    Shader* shader() const { return shader_; }
    // Swaps the shader and keeps every value, keyword, tag and an explicitly set render queue.
    void SetShader(Shader* shader);

    // The explicit queue, or the shader's when none was set (-1).
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    // --- values (ints are stored as floats, as the shaders read them) ---
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetFloat(int id, float value) { values_.SetFloat(id, value); }
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    int GetInt(std::string_view name) const { return static_cast<int>(std::lround(GetFloat(name))); }
    void SetColor(std::string_view name, Color value) { SetVector(Shader::PropertyToID(name), value); }
    void SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }
    void SetVector(int id, Vector4 value) { values_.SetVector(id, value); }
    Color GetColor(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vector2 scale);
    void SetTextureOffset(std::string_view name, Vector2 offset);
    Vector2 GetTextureScale(std::string_view name) const;
    Vector2 GetTextureOffset(std::string_view name) const;
    // True when the material has a value for the name or its shader declares it.
    bool HasProperty(std::string_view name) const;

    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color value) { SetColor("_Color", value); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

    // --- keywords ---
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }

    // --- tags ---
    void SetOverrideTag(std::string_view tag, std::string_view value);
    // The material's override tag, else its shader's tag, else defaultValue. `searchFallbacks` would
    // also search fallback shaders; the built-in shaders have none.
    std::string GetTag(std::string_view tag, bool searchFallbacks, std::string_view defaultValue = {}) const;

    void CopyPropertiesFromMaterial(const Material& other);

    // The blend, depth and cull state the material draws with: fixed by its shader, or read from its
    // values and keywords for the standard shader.
    RenderState renderState() const;

    const PropertySet& values() const { return values_; }

private:
    Shader* shader_;
    int renderQueue_ = -1;
    PropertySet values_;
    std::vector<std::string> keywords_;
    std::map<std::string, std::string, std::less<>> tags_;
};

}  // namespace engine
