// PopupGuide: for one popup asset, what is said when it opens and which of its buttons is its main
// one (the step a hint points at). A line item with a "/" is the path of one of the popup's texts,
// said as the term it shows; any other item is a term said as it is.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Math.h"
#include "engine/ui/Selectable.h"

class UIPopupBehaviour;

struct PopupGuideData {
    std::string asset;
    std::vector<std::string> line;
    // Paths of the main button, best first: the first one shown is the one.
    std::vector<std::string> main;
    // The popup's window, beside which its speaker button is put.
    std::string frame = "Root/Window";

    void Fields(engine::FieldVisitor& v) {
        MARVASK_FIELD(v, asset);
        MARVASK_FIELD(v, line);
        MARVASK_FIELD(v, main);
        MARVASK_FIELD(v, frame);
    }
};

namespace popup_guide {

// The terms a popup's line says now, in order (texts that show no term are left out).
std::vector<std::string> SpokenTerms(const PopupGuideData& guide, const UIPopupBehaviour& popup);
// The popup's main button that is shown; nullptr when none is.
engine::UI::Selectable* MainButton(const PopupGuideData& guide, const UIPopupBehaviour& popup);
// The object at `path` under the popup's own object ("Root/Window/Message").
engine::GameObject* Part(const UIPopupBehaviour& popup, const std::string& path);
// An element's rectangle in screen pixels.
engine::Rect ScreenRectOf(const engine::GameObject& object);

}  // namespace popup_guide
