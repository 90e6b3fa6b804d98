// One-off world effects that remove themselves.
#include "game/world/WorldEffects.h"

#include "engine/core/Document.h"
#include "game/world/EffectItem.h"

// Clones the template, places and scales the clone, switches it on and schedules its removal, then
// returns it still alive.
engine::GameObject* ShowTimedEffect(const engine::GameObject* original, engine::Vector3 position, float scale,
                                    float seconds) {
    if (!original) return nullptr;
    engine::GameObject* effect = engine::Instantiate(original, nullptr);
    effect->transform()->SetPosition(position);
    effect->transform()->SetLocalScale(engine::Vector3(scale));
    // Comes after the placing, so a clone of an inactive template first becomes active where it
    // belongs.
    effect->SetActive(true);
    if (auto* item = effect->GetComponent<EffectItem>()) item->DestroyProtocol(seconds);
    else engine::Object::Destroy(effect, seconds);
    return effect;
}
