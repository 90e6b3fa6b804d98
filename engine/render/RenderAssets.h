// How render assets held in component settings (meshes, materials, textures, sprites, render
// textures) read from and write to scene documents and copy on Instantiate (clones share the asset).
//
// In a document:
//   "mesh": "Sphere"                       a primitive, or a name the mesh resolver knows
//   "sharedMaterials": [{"shader": "Diffuse", "color": [1, 0.5, 0, 1], "queue": 2000,
//                        "floats": {"_Glossiness": 0.2}, "keywords": ["_ALPHATEST_ON"],
//                        "texture": "Checker"}, "SharedMaterialName"]
//   "sprite": "Atlas/Star" or "Star"       resolved by the sprite resolver
//   "targetTexture": {"width": 256, "height": 256}
// The asset module installs resolvers for names; without one, names other than primitives read as
// nothing and are reported.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Fields.h"

namespace engine {

class Mesh;
class Material;
class Texture;
class RenderTexture;
class Sprite;

class RenderAssets {
public:
    template <class T>
    using Resolver = std::function<std::shared_ptr<T>(const std::string& name)>;
    static void SetMeshResolver(Resolver<Mesh> resolver);
    static void SetMaterialResolver(Resolver<Material> resolver);
    static void SetTextureResolver(Resolver<Texture> resolver);
    static void SetSpriteResolver(Resolver<Sprite> resolver);

    static std::shared_ptr<Mesh> FindMesh(const std::string& name);
    static std::shared_ptr<Material> FindMaterial(const std::string& name);
    static std::shared_ptr<Texture> FindTexture(const std::string& name);
    static std::shared_ptr<Sprite> FindSprite(const std::string& name);

    static std::shared_ptr<Material> ReadMaterial(const Json& value, ReadContext& context);
    static Json WriteMaterial(const Material& material);
};

template <>
struct FieldTraits<std::shared_ptr<Mesh>> {
    static void Read(std::shared_ptr<Mesh>& v, const Json& j, ReadContext& c);
    static void Write(const std::shared_ptr<Mesh>& v, Json& j, const WriteContext& c);
};
template <>
struct FieldTraits<std::shared_ptr<Material>> {
    static void Read(std::shared_ptr<Material>& v, const Json& j, ReadContext& c);
    static void Write(const std::shared_ptr<Material>& v, Json& j, const WriteContext& c);
};
template <>
struct FieldTraits<std::shared_ptr<Texture>> {
    static void Read(std::shared_ptr<Texture>& v, const Json& j, ReadContext& c);
    static void Write(const std::shared_ptr<Texture>& v, Json& j, const WriteContext& c);
};
template <>
struct FieldTraits<std::shared_ptr<RenderTexture>> {
    static void Read(std::shared_ptr<RenderTexture>& v, const Json& j, ReadContext& c);
    static void Write(const std::shared_ptr<RenderTexture>& v, Json& j, const WriteContext& c);
};
template <>
struct FieldTraits<std::shared_ptr<Sprite>> {
    static void Read(std::shared_ptr<Sprite>& v, const Json& j, ReadContext& c);
    static void Write(const std::shared_ptr<Sprite>& v, Json& j, const WriteContext& c);
};

}  // namespace engine
