// The UI toolkit's widget types under one spelling for the game's flow and popup code:
// `widgets::Text`, `widgets::Slider`, `widgets::CanvasGroup` ... whichever engine namespace holds them.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::UI {}

namespace widgets {
using namespace engine;
using namespace engine::UI;
}  // namespace widgets
