// CharacterSelectScroll: the older robot-team panel. One list per team, arrows that step through
// the six teams (wrapping both ways) with the team's title, and a toggle between list and button.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Toggle.h"
#include "game/flow/SceneChangeManager.h"
#include "game/flow/UiWidgets.h"

class CharacterSelectScroll : public engine::Behaviour {
public:
    engine::Ref<SceneChangeManager> sceneChangeManager;
    engine::Ref<engine::GameObject> scrollOn;
    engine::Ref<engine::GameObject> l_Button;
    engine::Ref<engine::GameObject> r_Button;
    std::vector<engine::Ref<engine::GameObject>> scrollView;  // at most one list per title
    engine::Ref<engine::UI::Toggle> scrollToggle;
    engine::Ref<widgets::Text> titleText;
    int index = 0;
    std::array<std::string, 6> strTitle{"다이노팀", "소방팀", "대형수송팀", "경찰팀", "스페셜팀", "중장비팀"};

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

    void ToggleScroll();
    void CharacterCreateButton(int index);
    void LChangeButton();
    void RChangeButton();

private:
    void ShowList(int list, bool show);
    void ChangeTo(int next);
};
