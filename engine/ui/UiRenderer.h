// UiRenderer: draws the UI system's canvases through the renderer, as a screen-space overlay
// after every camera (camera-space canvases below overlay canvases, each in its pixel rectangle).
// Each canvas becomes one mesh with a sub-mesh per texture batch, drawn with the "UI" shader.
// It also keeps every font's glyph atlas texture in step with the glyphs rasterised so far.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class Material;
class Mesh;
class RenderSystem;
class Texture;
class UiSystem;

class UiRenderer final : public OverlayDrawer {
public:
    UiRenderer(UiSystem& ui, RenderSystem& render);
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    int overlayOrder() const override { return 1000; }
    void CollectOverlay(DrawList& list, Vector2 screenSize) override;

private:
    const std::shared_ptr<Material>& MaterialFor(const std::shared_ptr<Texture>& texture);

    UiSystem& ui_;
    RenderSystem& render_;
    std::vector<std::shared_ptr<Mesh>> meshes_;
    std::map<const Texture*, std::pair<std::weak_ptr<Texture>, std::shared_ptr<Material>>> materials_;
};

}  // namespace engine
