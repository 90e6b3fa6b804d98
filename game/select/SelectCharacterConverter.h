// SelectCharacterConverter: the hub's view of a robot model (a component of every play model). It
// stands the model on its showcase, still and deaf to input, drawn on the parts' UI layer without
// shadows; locked robots keep their animator off and stand frozen.
#pragma once

#include "game/select/ShowcaseModelView.h"

class SelectCharacterConverter : public ShowcaseModelView {
public:
    // Takes its own body and collider and the first animator on itself or below.
    void Awake() override;

    // Placement from the position row (scale, local position, Euler rotation), then the set-up.
    void Init(CharacterData row, SelectScenePositionData pos);
    // The animator runs exactly for owned robots.
    void SetAnimator(bool isHave);
    // Switches off the play components: the robot's behaviour and its input.
    void SetComponent();
    void GetMats();
    void SetLayer();
};
