// Offscreen pictures of the robots: a GL studio that renders object trees to images (transparent
// or on a backdrop), and the generated 2D art (eye textures, buttons with pictograms, the lock).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "RobotDef.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"

namespace engine {
class RenderSystem;
class Window;
}  // namespace engine

namespace robots {

struct View {
    float yaw = 35;     // degrees around the model, 0 = in front of it
    float pitch = 18;   // degrees above it
    float fov = 30;
    float fill = 0.92f;  // share of the picture the model's sphere takes
};

class Studio {
public:
    ~Studio();
    // Opens a hidden GL window and the render system on the current engine; false with a reason.
    bool Open(int maxSize, std::string& error);
    // The object tree rendered at w x h (drawn at twice the size and averaged down).
    // Transparent: the background is clear and edges keep their coverage.
    engine::Image Render(engine::GameObject* root, int w, int h, const View& view,
                         std::optional<engine::Color> backdrop = std::nullopt, bool ground = false);
    engine::Engine& engine() { return *engine_; }

private:
    engine::Image Shot(engine::GameObject* root, int w, int h, const View& view, engine::Color background);
    engine::Engine* engine_ = nullptr;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::RenderSystem> renderer_;
};

// Eye textures (equirectangular over each eyeball; the pupil looks along +z at u = v = 0.5).
engine::Image EyeTexture(engine::Color iris, const std::string& expression);
// A round action button with the skill's pictogram; pressed buttons sit lower and darker.
engine::Image SkillButton(const std::string& pictogram, engine::Color accent, bool pressed, int size);
// The transform button: two turning arrows around a small picture of the other mode.
engine::Image TransformButton(const engine::Image& otherMode, engine::Color accent, bool pressed, int size);
engine::Image LockPicture(int size);
// The play controls: the joystick's translucent base with four chevrons and its golden knob, and
// the white check and cross of the notices' buttons.
engine::Image JoystickBase(int size);
engine::Image JoystickKnob(int size);
engine::Image CheckIcon(int size);
engine::Image CrossIcon(int size);
// Every pictogram the buttons know.
bool IsKnownPictogram(const std::string& name);

}  // namespace robots
