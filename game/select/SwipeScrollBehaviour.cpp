// The older drag scroller: page values, drag, release glide and tap nudges.
#include "game/select/SwipeScrollBehaviour.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void SwipeScrollBehaviour::Fields(engine::FieldVisitor& v) {
    SelectCharacterTriggerBehaviour::Fields(v);
    MARVASK_FIELD(v, scrollbar);
    MARVASK_FIELD(v, preScale);
    MARVASK_FIELD(v, selectScale);
    MARVASK_FIELD(v, onSelectedEvent);
    MARVASK_FIELD(v, distance);
    MARVASK_FIELD(v, percentThreshhold);
    MARVASK_FIELD(v, easing);
}

void SwipeScrollBehaviour::Methods(engine::MethodTable& t) {
    t.Add("Init", &SwipeScrollBehaviour::Init);
    t.Add("ChangeIndex", &SwipeScrollBehaviour::ChangeIndex);
    t.Add("SelectCharacterTriggerOn", &SwipeScrollBehaviour::SelectCharacterTriggerOn);
}

void SwipeScrollBehaviour::Init(int index) {
    // Set before CreateSetting, which reads it for the starting scroll value.
    posIdx = index;
    CreateSetting();
    isInited = true;
}

void SwipeScrollBehaviour::CreateSetting() {
    int count = transform()->childCount();
    pos.assign(static_cast<size_t>(count), 0.0f);
    // With one page or none there is nothing to scroll between.
    distance = count > 1 ? 1.0f / static_cast<float>(count - 1) : 1.0f;
    // Spreads the pages evenly over 0 to 1: five children give a distance of 0.25 and the values
    // 0, 0.25, 0.5, 0.75 and 1.
    for (int i = 0; i < count; ++i) pos[static_cast<size_t>(i)] = distance * static_cast<float>(i);
    // The empty check comes first because clamp needs its upper bound, count - 1, to be no lower
    // than 0. An index outside the list starts on the nearest page.
    if (!pos.empty()) scrollPos = pos[static_cast<size_t>(std::clamp(posIdx, 0, count - 1))];
    ChangeIndex(posIdx);
}

void SwipeScrollBehaviour::ChangeIndex(int index) {
    // Asking for the current index again raises no event, so listeners hear only of changes.
    if (index == posIdx) return;
    posIdx = index;
    onSelectedEvent.Invoke(index);
}

void SwipeScrollBehaviour::Update() {
    // Writes the starting value once, on the first update after Init. From then on the scrollbar
    // is left to drags and taps.
    if (!isInited || isStarted) return;
    SetScrollbarValue(scrollPos);
    isStarted = true;
}

void SwipeScrollBehaviour::SelectCharacterTriggerOn(int id) {
    if (pos.empty()) return;
    // Turns an id into an index: id 3 gives 2, ids 0 and 1 both give 0, and an id past the end
    // gives the last page.
    size_t page = static_cast<size_t>(std::clamp(id <= 0 ? 0 : id - 1, 0, static_cast<int>(pos.size()) - 1));
    float value = ScrollbarValue();
    // Moves a tenth of the way, not the whole way: from 0 towards 0.5 this gives 0.05.
    SetScrollbarValue(value + (pos[page] - value) * 0.1f);
    scrollPos = pos[page];
    for (float p : pos) {
        // scrollPos now equals the target's value, so only the target lies within half a page of
        // it. It gets a second tenth of what remains, so 0.05 becomes 0.095.
        if (std::fabs(scrollPos - p) < distance / 2) {
            float now = ScrollbarValue();
            SetScrollbarValue(now + (p - now) * 0.1f);
        }
    }
}

void SwipeScrollBehaviour::OnDrag(engine::PointerEventData& e) {
    engine::Vector3 p = transform()->localPosition();
    p.x -= e.pressPosition.x - e.position.x;
    transform()->SetLocalPosition(p);
}

void SwipeScrollBehaviour::OnEndDrag(engine::PointerEventData& e) {
    engine::Vector3 current = transform()->localPosition();
    // Positive when the finger moved left, which leads to the next page; negative leads to the
    // previous one.
    float a = (e.pressPosition.x - e.position.x) / distance;
    // A glide still running would go on writing the position against the new one.
    StopAllCoroutines();
    // The empty test also guards pos.back() below, which needs at least one page.
    if (std::fabs(a) < percentThreshhold || pos.empty()) {
        StartCoroutine(IGlide(current, current, easing));
        return;
    }
    int last = static_cast<int>(pos.size()) - 1;
    float endX;
    if (a > 0) {
        endX = current.x - distance;
        // At either end the target is held at the limit and position is set outright instead of
        // stepped.
        if (endX <= -pos.back()) {
            endX = -pos.back();
            position = last;
        } else {
            ++position;
        }
    } else {
        endX = current.x + distance;
        if (endX >= 0) {
            endX = 0;
            position = 0;
        } else {
            --position;
        }
    }
    StartCoroutine(IGlide(current, engine::Vector3(endX, current.y, current.z), easing));
}

engine::Coroutine SwipeScrollBehaviour::IGlide(engine::Vector3 start, engine::Vector3 end, float seconds) {
    float t = 0;
    // The test comes before the step, so the frame that carries t past 1 still runs. The clamp
    // then makes it land exactly on the end.
    while (t <= 1) {
        t += engine::Time::deltaTime() / seconds;
        float c = std::clamp(t, 0.0f, 1.0f);
        // Eases in and out: a quarter of the time covers about 0.156 of the way, half the time
        // covers half.
        float s = 3 * c * c - 2 * c * c * c;
        transform()->SetLocalPosition(start + (end - start) * s);
        co_await engine::NextFrame{};
    }
}
