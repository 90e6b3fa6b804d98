// ItemCall: the start of each bit and its tweened flight into the robot.
#include "game/rewards/ItemCall.h"

#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "game/playmode/PlayModeManager.h"

void ItemCall::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, startPos);
    MARVASK_FIELD(v, targetObject);
    MARVASK_FIELD(v, pos);
    MARVASK_FIELD(v, count);
    MARVASK_FIELD(v, x);
    MARVASK_FIELD(v, y);
    MARVASK_FIELD(v, height);
}

// Refreshes `pos` from the robot. When no robot can be found, `targetPos` becomes null and `pos`
// keeps its last value, so a pile already under way still has a point to fly to.
void ItemCall::Follow() {
    // The robot object changes on every transform: a lost one is taken afresh.
    if (!targetObject)
        if (PlayModeManager* play = PlayModeManager::Instance.get()) targetObject = play->character;
    targetPos = targetObject ? targetObject->transform() : nullptr;
    if (targetPos) pos = targetPos->position() + engine::Vector3(0.0f, height, 0.0f);
}

void ItemCall::Update() {
    Follow();
}

// Sizes the three start lists alike, one entry per bit, and a negative count gives empty lists. It
// must run before the pile is shown, because the flight takes no more bits than there are entries
// here. Without `start` the bits begin at this object's own position.
void ItemCall::Init(int bitCount, engine::Transform* start) {
    PlayModeManager* play = PlayModeManager::Instance.get();
    targetObject = play ? play->character.get() : nullptr;
    Follow();
    startPos = start;
    count = bitCount;
    engine::Vector3 from = start ? start->position() : transform()->position();
    initalPos.assign(static_cast<size_t>(count > 0 ? count : 0), from);
    initialRotation.assign(initalPos.size(), engine::Quat::identity());
    initalScale.assign(initalPos.size(), engine::Vector3(0.0f));
}

void ItemCall::AddBit(ItemEffectItem* bit) {
    if (bit) popped.emplace_back(bit);
}

void ItemCall::REwardPileOfCoin() {
    gameObject()->SetActive(true);
    std::vector<engine::Ref<ItemEffectItem>> bits;
    // The swap leaves `popped` empty for the next pile, while the coroutine owns this pile's bits.
    bits.swap(popped);
    StartCoroutine(IRewardPileOfCoin(std::move(bits)));
}

void ItemCall::Reset(const std::vector<engine::Ref<ItemEffectItem>>& bits) {
    // Bounded by both lists; a destroyed bit is skipped but keeps its index, so the others still
    // get their own entries.
    for (size_t k = 0; k < bits.size() && k < initalPos.size(); ++k) {
        if (!bits[k]) continue;
        engine::Transform* t = bits[k]->transform();
        t->SetPosition(initalPos[k]);
        t->SetRotation(initialRotation[k]);
        t->SetLocalScale(initalScale[k]);
    }
}

engine::Coroutine ItemCall::IRewardPileOfCoin(std::vector<engine::Ref<ItemEffectItem>> bits) {
    co_await engine::NextFrame{};
    // The robot may have moved or been replaced during the frame of waiting, so the target is read
    // again.
    Follow();
    if (bits.size() > initalPos.size()) bits.resize(initalPos.size());
    Reset(bits);
    using engine::Ease;
    namespace Tweens = engine::Tweens;
    for (size_t k = 0; k < bits.size(); ++k) {
        if (!bits[k]) continue;
        engine::Transform* t = bits[k]->transform();
        // Bits leave 0.05 s apart: bit 3 waits 0.15 s, and the last of 20 (k = 19) waits 0.95 s.
        float delay = kBitInterval * static_cast<float>(k);
        // Undoes the zero scale that Reset has just set, so the bit shows from the start of its
        // pop-out.
        t->SetLocalScale(engine::Vector3(kBitScale));
        Tweens::LocalMoveX(t, static_cast<float>(engine::Random::Range(-x, y)), kPopOutTime).SetEase(Ease::OutBack);
        Tweens::LocalMoveY(t, static_cast<float>(engine::Random::Range(0, y)), kPopOutTime).SetEase(Ease::OutBack);
        Tweens::LocalMoveZ(t, static_cast<float>(engine::Random::Range(-x, y)), kPopOutTime).SetEase(Ease::OutBack);
        Tweens::Scale(t, kBitScale, kPopOutTime).SetDelay(delay).SetEase(Ease::OutBack);
        Tweens::Move(t, pos, kFlightTime).SetDelay(delay).SetEase(Ease::InBack);
        Tweens::Rotate(t, engine::Vector3(0.0f), kTurnTime).SetDelay(delay).SetEase(Ease::Flash);
        engine::Ref<ItemEffectItem> bit = bits[k];
        // Shrinking ends together with the flight: for bit 3 it starts at 0.15 + 0.5 = 0.65 s and
        // ends at 0.95 s, as does the move of 0.8 s. The callback holds a weak handle, because the
        // bit may be destroyed before then.
        Tweens::Scale(t, 0.0f, kShrinkTime)
            .SetDelay(delay + kShrinkDelay)
            .SetEase(Ease::OutBack)
            .OnComplete([bit] {
                if (bit) bit->ReturnToPool();
            });
    }
}
