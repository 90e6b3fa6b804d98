// SelectCarCharacterConverter: the showcase view of a car model. Placed like the robot view, but
// its animator is the one on its own object, its play components stay as they are and it has no
// animator switch.
#pragma once

#include "game/select/ShowcaseModelView.h"

class SelectCarCharacterConverter : public ShowcaseModelView {
public:
    void Awake() override;
    void Init(CharacterData row, SelectScenePositionData pos);
};
