// Sprite: a rectangle of a texture drawn as a quad, with its pivot and pixels-per-unit scale;
// SpriteAtlas: many sprites packed into one texture, looked up by name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Image.h"

namespace engine {

class Texture;
class Mesh;

class Sprite {
public:
    // `rect` in texture pixels (origin bottom-left), `pivot` normalised within the rect.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                          Vector4 border = Vector4(0));
    // A sprite covering a whole texture.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture,
                                               float pixelsPerUnit = 100.0f);

    std::string name;
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Left, bottom, right, top edge widths in pixels that do not stretch (sliced UI images).
    Vector4 border() const { return border_; }
    // uMin, vMin, uMax, vMax of the rect in the texture.
    Vector4 uvRect() const;
    // Local bounds in world units (the quad the sprite renderer draws).
    Bounds bounds() const;
    // The quad in world units around the pivot, facing -z, with the rect's UVs.
    const std::shared_ptr<Mesh>& mesh() const;

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
    Vector4 border_{0};
    mutable std::shared_ptr<Mesh> mesh_;
};

class SpriteAtlas {
public:
    struct Source {
        std::string name;
        Image image;
        Vector2 pivot{0.5f, 0.5f};
    };
    // Packs the images into one texture (shelf packing, `padding` pixels between them).
    static std::shared_ptr<SpriteAtlas> Pack(std::string name, std::vector<Source> sources, int padding = 2,
                                             float pixelsPerUnit = 100.0f);
    // Packs every PNG of a folder; each sprite is named after its file without the extension.
    // Unreadable files are logged and left out.
    static std::shared_ptr<SpriteAtlas> LoadFolder(const std::string& folder, float pixelsPerUnit = 100.0f);

    std::string name;
    // The sprite of that name, or nullptr.
    std::shared_ptr<Sprite> GetSprite(std::string_view spriteName) const;
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    const std::vector<std::shared_ptr<Sprite>>& GetSprites() const { return sprites_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void Add(std::shared_ptr<Sprite> sprite) { sprites_.push_back(std::move(sprite)); }

private:
    std::shared_ptr<Texture> texture_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
