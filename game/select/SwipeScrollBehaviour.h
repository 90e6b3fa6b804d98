// SwipeScrollBehaviour: an older drag scroller over a scrollbar value. Each page has a scroll value;
// a drag moves its node with the finger, a release past the threshold glides one page on, and a
// tap on an unselected cell nudges the scrollbar towards that cell's page.
#pragma once

#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiEvent.h"
#include "game/select/SelectCharacterTriggerBehaviour.h"

class SwipeScrollBehaviour : public SelectCharacterTriggerBehaviour,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler {
public:
    engine::Ref<engine::UI::Slider> scrollbar;
    engine::Vector3 preScale{0.5f, 0.5f, 1.0f};
    engine::Vector3 selectScale{1.0f, 1.0f, 1.0f};
    engine::UiEvent<int> onSelectedEvent;
    bool isInited = false;
    bool isStarted = false;
    int posIdx = 0;
    std::vector<float> pos;
    float scrollPos = 0;
    float distance = 1;
    float percentThreshhold = 0.2f;
    float easing = 0.5f;  // seconds
    int position = 0;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

    void Init(int posIdx);
    void CreateSetting();
    void ChangeIndex(int posIdx);
    void Update() override;
    // Page ids run from 1; id 0 (the hub's first cell) is taken as page 1.
    void SelectCharacterTriggerOn(int id) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

private:
    engine::Coroutine IGlide(engine::Vector3 start, engine::Vector3 end, float seconds);
    float ScrollbarValue() const { return scrollbar ? scrollbar->value() : scrollPos; }
    void SetScrollbarValue(float value) {
        if (scrollbar) scrollbar->SetValue(value);
    }
};
