// A background that cross-fades: the previous picture, drawn over the new one, fades out and
// uncovers it over 1 / changeSpeed seconds.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"

class AlphaChangeBackground : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> newImage;
    engine::Ref<engine::SpriteRenderer> prevImage;  // drawn over newImage
    float changeSpeed = 1.0f;
    std::vector<std::shared_ptr<engine::Sprite>> bgs;
    engine::Color alphaColor{1, 1, 1, 1};

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);
    void Awake() override { Init(); }

    // The first background shown, nothing over it.
    void Init();
    // Shows bgs[idx mod count] and fades the one shown before out over it.
    void ChangeBackground(int idx);

private:
    engine::Coroutine IFade();
};
