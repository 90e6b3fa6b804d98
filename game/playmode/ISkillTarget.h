// ISkillTarget: what a skill's effect reaches: the obstacle learns the kind of the first effect.
// The obstacle controller implements it; FindSkillTarget finds it among an object's components.
#pragma once

#include "engine/core/GameObject.h"
#include "game/world/EffectItem.h"

class ISkillTarget {
public:
    virtual ~ISkillTarget() = default;
    virtual void CheckEffectType(EffectType effectType) = 0;
};

inline ISkillTarget* FindSkillTarget(engine::GameObject* obstacle) {
    if (!obstacle) return nullptr;
    for (const auto& component : obstacle->components()) {
        if (auto* target = dynamic_cast<ISkillTarget*>(component.get())) return target;
    }
    return nullptr;
}
