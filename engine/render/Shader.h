// Shader: a named drawing program the renderer knows, with its default properties, tags, render
// queue and fixed blend/depth/cull state. The built-in shaders:
//   "Standard"              lit; blend, depth write and culling come from the material's "_Mode",
//                           "_SrcBlend", "_DstBlend", "_ZWrite", "_Cull" and the keywords
//                           "_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"
//   "Diffuse"               lit, opaque
//   "Diffuse Alpha Blended" lit, alpha blended, no depth write
//   "See-through Dither"    lit, opaque, screen-door dither by "_Transparency" (0 solid .. 1 gone)
//   "Sky Blend"             two skies (panorama texture or three-colour gradient) mixed by
//                           "_CubemapTransition"
//   "Unlit", "Unlit Transparent", "Sprite", "UI", "Particle", "Particle Additive", "Line"
// Every lit shader multiplies alpha by "_Opacity" (default 1).
// Other modules may add shaders that reuse one of the programs with their own state (Register).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Texture;

// Blend factor codes as the materials store them in "_SrcBlend" / "_DstBlend".
enum class BlendFactor {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};
// Face culling codes as stored in "_Cull".
enum class CullMode { Off = 0, Front = 1, Back = 2 };

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
// Queues up to this one are opaque (drawn front to back, before the sky); later ones are drawn
// back to front after the sky.
inline constexpr int GeometryLast = 2500;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

// The blend, depth and cull state of one draw.
struct RenderState {
    BlendFactor srcBlend = BlendFactor::One;
    BlendFactor dstBlend = BlendFactor::Zero;
    bool zWrite = true;
    bool zTest = true;
    CullMode cull = CullMode::Back;
    bool alphaTest = false;    // discard below "_Cutoff"
    bool premultiply = false;  // colour multiplied by alpha in the shader
    bool blending() const { return !(srcBlend == BlendFactor::One && dstBlend == BlendFactor::Zero); }
    bool operator==(const RenderState&) const = default;
};

// The GPU programs behind the shaders.
enum class ShaderProgram { LitSpecular, Lit, LitDither, Unlit, Sky };

struct ShaderDesc {
    std::string name;
    ShaderProgram program = ShaderProgram::Lit;
    int renderQueue = RenderQueue::Geometry;
    RenderState state;
    // True when blend/depth/cull come from the material's "_SrcBlend", "_DstBlend", "_ZWrite",
    // "_Cull" and keywords (the standard shader).
    bool stateFromProperties = false;
    std::vector<std::pair<std::string, std::string>> tags;  // e.g. {"RenderType", "Opaque"}
    std::vector<std::pair<std::string, float>> floats;      // declared properties and defaults
    std::vector<std::pair<std::string, Color>> colors;
    std::vector<std::string> textures;
};

class Shader {
public:
    // A built-in or registered shader by name; nullptr (and a logged message) when unknown.
    static Shader* Find(std::string_view name);
    // Adds a shader (or replaces one of the same name) and returns it; it lives for the program.
    static Shader* Register(ShaderDesc desc);
    // Interned property names: the same name always gives the same id.
    static int PropertyToID(std::string_view name);
    static const std::string& IDToName(int id);

    const std::string& name() const { return desc_.name; }
    const ShaderDesc& desc() const { return desc_; }
    ShaderProgram program() const { return desc_.program; }
    int renderQueue() const { return desc_.renderQueue; }
    // The shader's own tag, or nullopt.
    std::optional<std::string> GetTag(std::string_view tag) const;
    bool HasProperty(int id) const;
    std::optional<float> DefaultFloat(int id) const;
    std::optional<Color> DefaultColor(int id) const;

    explicit Shader(ShaderDesc desc);

private:
    ShaderDesc desc_;
    std::vector<int> floatIds_, colorIds_, textureIds_;
};

}  // namespace engine
