// The background cross-fade.
#include "game/ui/AlphaChangeBackground.h"

#include <algorithm>

#include "engine/core/Time.h"

// Fades between backgrounds with two renderers: ChangeBackground copies the shown picture to the
// upper one at full opacity and puts the wanted one beneath, then IFade thins the upper one frame
// by frame. Init sets the resting state. All of them write the alpha of the shared alphaColor.
void AlphaChangeBackground::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, newImage);
    MARVASK_FIELD(v, prevImage);
    MARVASK_FIELD(v, changeSpeed);
    MARVASK_FIELD(v, bgs);
    MARVASK_FIELD(v, alphaColor);
}

void AlphaChangeBackground::Methods(engine::MethodTable& t) {
    t.Add("Init", &AlphaChangeBackground::Init);
    t.Add("ChangeBackground", &AlphaChangeBackground::ChangeBackground);
}

void AlphaChangeBackground::Init() {
    alphaColor.a = 0.0f;
    if (prevImage != nullptr) prevImage->color = alphaColor;
    if (newImage != nullptr && !bgs.empty()) newImage->sprite = bgs[0];
}

void AlphaChangeBackground::ChangeBackground(int idx) {
    alphaColor.a = 1.0f;
    if (prevImage != nullptr) {
        // Copied before newImage gets its next sprite, or the fade would begin with the picture it
        // should end on.
        prevImage->sprite = newImage != nullptr ? newImage->sprite : nullptr;
        prevImage->color = alphaColor;
    }
    if (newImage != nullptr && !bgs.empty()) {
        int count = static_cast<int>(bgs.size());
        // Wraps negative indexes too: with 4 backgrounds, -1 gives 3 and 5 gives 1.
        newImage->sprite = bgs[static_cast<size_t>(((idx % count) + count) % count)];
    }
    // Two running fades would both write the alpha, so the old one ends first.
    StopAllCoroutines();
    StartCoroutine(IFade());
}

engine::Coroutine AlphaChangeBackground::IFade() {
    float timer = 0.0f;
    while (timer < 1.0f) {
        timer += engine::Time::deltaTime() * changeSpeed;
        // The last step can overshoot: a timer of 1.02 gives 0, not -0.02.
        alphaColor.a = std::max(0.0f, 1.0f - timer);
        if (prevImage != nullptr) prevImage->color = alphaColor;
        co_await engine::NextFrame{};
    }
}
