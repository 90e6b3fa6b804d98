// An image that shows a sprite of an atlas by name (setting IconName shows it at once).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "game/flow/UiWidgets.h"

class UIIcon : public engine::Behaviour {
public:
    // Set in code from a loaded atlas (atlases are not part of documents).
    std::shared_ptr<engine::SpriteAtlas> spriteAtlas;
    engine::Ref<engine::UI::Image> iconImage;  // the toolkit image (render has an engine::Image too)
    bool useNativeSize = false;

    const std::string& IconName() const { return iconName; }
    void SetIconName(std::string name) {
        iconName = std::move(name);
        SetIcon();
    }
    // The image's sprite becomes the atlas's sprite named iconName (none when the atlas has none).
    void SetIcon();
    // Takes the atlas of that name from the common content, when none is set yet.
    void SetAtlasFromCommon(const std::string& atlasName);

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t) { t.Add("SetIcon", &UIIcon::SetIcon); }

private:
    std::string iconName;
};
