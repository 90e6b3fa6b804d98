// Registration of every UI component type with the component registry.
#include "engine/ui/UiComponents.h"

#include "engine/core/Document.h"
#include "engine/core/GameObject.h"
#include "engine/input/Scenario.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VirtualJoystick.h"

namespace engine {

// Registers the UI component types and then adds a scripted tap to the scenario commands. The tap
// finds an object by path, presses the pointer at the centre of its bounds and releases it on a
// later call. Its only state between calls is the step's frame number, so the lambda captures
// nothing.
void RegisterUiComponents() {
    using namespace UI;
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasScaler>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<RawImage>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<LocalizedText>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<Toggle>();
    ComponentRegistry::Register<ToggleGroup>();
    ComponentRegistry::Register<Slider>();
    ComponentRegistry::Register<ScrollRect>();
    ComponentRegistry::Register<HorizontalScrollSnap>();
    ComponentRegistry::Register<HorizontalLayoutGroup>();
    ComponentRegistry::Register<VerticalLayoutGroup>();
    ComponentRegistry::Register<GridLayoutGroup>();
    ComponentRegistry::Register<ContentSizeFitter>();
    ComponentRegistry::Register<LayoutElement>();
    ComponentRegistry::Register<RectMask2D>();
    ComponentRegistry::Register<VirtualJoystick>();
    ComponentRegistry::Register<DragArea>();
    // Included here so that one call sets up both the components and the scenario step.
    RegisterUiScenarioCommands();
}

void RegisterUiScenarioCommands() {
    ScenarioCommand tap;
    tap.name = "tap-ui";
    tap.usage = "tap-ui PATH";
    tap.minArgs = tap.maxArgs = 1;
    tap.endsFrame = true;
    tap.run = [](StepContext& c) {
        // The press happens at frame 0 and the release at the next call, so the UI can see the
        // pointer held down between them. The target is looked up just once, so an element that
        // moves after the press is not followed.
        if (c.frame == 0) {
            GameObject* target = GameObject::Find(c.step.args[0]);
            RectTransform* rt = target ? RectTransform::Of(target) : nullptr;
            // An object without a RectTransform fails the same way as a path that finds nothing.
            if (!rt) return c.Fail(3, "no UI element \"" + c.step.args[0] + "\"");
            c.pointer().Press(Vector2(rt->worldBounds().center));
            return StepStatus::Running;
        }
        c.pointer().Release();
        return StepStatus::Done;
    };
    Scenario::RegisterCommand(std::move(tap));
}

}  // namespace engine
