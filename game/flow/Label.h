// The label names the content uses for its asset groups, and a label as a scene setting.
#pragma once

#include "engine/core/Fields.h"

#include <string>

enum class Label { Effect = 0, UI = 1, Obstacle = 2, Map = 3, Character = 4, Data = 5, Skill = 6 };

// The label's text: the value's name ("UI" for Label::UI).
std::string LabelName(Label label);

// A label reference set on a scene component (document form: {"labelString": "UI"}).
struct AssetLabelReference {
    std::string labelString;
    void Fields(engine::FieldVisitor& v) { MARVASK_FIELD(v, labelString); }
    bool operator==(const AssetLabelReference&) const = default;
};
