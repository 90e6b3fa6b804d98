// UiMesh: the UI's drawing output for one canvas, in screen pixels: coloured, textured triangles
// grouped into batches that share a texture. Built on the CPU (also headless); the renderer draws
// it with an orthographic projection over the canvas's pixel rectangle.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Texture;

struct UiVertex {
    Vector2 position;  // screen pixels
    Vector2 uv;
    Color color;
};

struct UiBatch {
    std::shared_ptr<Texture> texture;  // nullptr: plain colour
    // The texture holds coverage in its alpha only (glyph atlases): colour comes from the vertex.
    bool alphaOnly = false;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    int quadCount() const { return static_cast<int>(indices.size() / 6); }
};

// Adds quads given in an element's own space to a UiMesh: transforms them to the screen, applies
// the inherited alpha and clips them to the masks above the element.
class UiMeshBuilder {
public:
    explicit UiMeshBuilder(UiMesh& mesh) : mesh_(mesh) {}

    // Per element (the UI pass sets these before PopulateMesh).
    Matrix4x4 localToScreen{1.0f};
    float alpha = 1.0f;
    std::optional<Rect> clip;  // screen pixels
    // Whether localToScreen is a plain scale and offset (then clipping is exact).
    bool axisAligned = true;

    // `whiteTexel`: the UV of an opaque white texel of the texture, if it has one (glyph atlases).
    void SetTexture(std::shared_ptr<Texture> texture, bool alphaOnly = false,
                    std::optional<Vector2> whiteTexel = std::nullopt);
    // Plain colour: stays in the current batch when its texture has a white texel.
    void SetPlainColor();
    // A quad over `rect` (element space) with texture coordinates uMin, vMin, uMax, vMax.
    void AddQuad(const Rect& rect, Vector4 uv, Color color);
    UiMesh& mesh() { return mesh_; }

private:
    UiMesh& mesh_;
    std::shared_ptr<Texture> texture_;
    bool alphaOnly_ = false;
    std::optional<Vector2> whiteTexel_;
    bool plain_ = false;
};

}  // namespace engine
