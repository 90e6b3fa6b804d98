// ObstacleController: an obstacle of the stage (its identity for the rest of the game): placement
// from its table row, the reaction to the effect that reaches it by its kind, building hits,
// ignition, and the answers its mark reads (it is an IMarkable) with the mark's unlock offer.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "game/data/DataRecords.h"
#include "game/playmode/ISkillTarget.h"
#include "game/rewards/IMarkable.h"
#include "game/world/ObstaclePool.h"
#include "game/world/ObstacleType.h"

class EnvironmentMat;
class ItemController;
class ObstacleDestruction;

class ObstacleController : public engine::Behaviour, public IMarkable, public ISkillTarget {
public:
    // Raised once per obstacle when its final reaction begins (a burst, a burn, a fire put out, a
    // patient healed, a seed grown): what it hides can be shown.
    static inline engine::Event<void(ObstacleController*)> OnObstacleCleared;

    ObstacleType obstacleType = ObstacleType::normal;
    // The mark icons; taken from the loaded atlas named `iconSpriteAtlasName` at placement when unset.
    std::shared_ptr<engine::SpriteAtlas> iconSpriteAtlas;
    std::string iconSpriteAtlasName;
    float markDrawPoint = 0;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<ObstacleItem> obstacleItem;
    engine::Ref<EnvironmentMat> environmentMat;
    engine::Ref<ObstacleDestruction> obstacleDestruction;
    CharacterSkillData characterSkillData;
    engine::Vector3 originPos{0.0f};
    bool isTargetedPositionChange = false;
    engine::Ref<engine::GameObject> changeTargetedObject;
    engine::Ref<engine::GameObject> burnEffect;
    engine::Vector3 burnPos{0.0f};
    engine::Vector3 burnScale{1.0f};
    int breakCount = 0;
    int maxDropPiece = 0;
    int currentCount = 0;
    ObstacleData obstacleData;
    engine::Ref<ItemController> coinItemController;
    engine::Ref<ItemController> partsItemController;
    bool isArrived = false;

    void Fields(engine::FieldVisitor& v) override;
    // Hide and Show, for animation events and buttons.
    static void Methods(engine::MethodTable& t);
    void Awake() override;

    // Places and arms the obstacle: `pos` a world position, `rotation` Euler angles in degrees.
    void Init(engine::Vector3 pos, engine::Vector3 rotation, const ObstacleData& row);
    // A skill effect of this kind reached the obstacle.
    void CheckEffectType(EffectType effectType) override;
    // One building hit.
    void CheckCount();
    engine::Coroutine IFire();
    // After 1 s, back at `originPos`.
    engine::Coroutine Shake();
    void Hide();
    void Show();
    void RegisterMovable();
    void UnregisterMovable();

    int CurrentCount() const { return currentCount; }
    ItemController* PartsItemController() const { return partsItemController.get(); }
    void SetPartsItemController(ItemController* item);
    void SetCoinItemController(ItemController* item);
    bool IsArrived() const { return isArrived; }
    void SetIsArrived(bool value) { isArrived = value; }

    // IMarkable
    engine::Transform* Transform() override;
    engine::Transform* SetTarget() override;
    MarkKind Type() override { return MarkKind::Objective; }
    int Id() override { return obstacleData.id; }
    int ActionId() override { return obstacleData.actionId; }
    float MarkDrawPoint() override { return markDrawPoint; }
    std::shared_ptr<engine::Sprite> NormalIcon() override;
    std::shared_ptr<engine::Sprite> PressedIcon() override;
    bool IsShow() override;
    bool IsLock() override;
    void ClickMark() override;
    void UnlockMark(Mark* mark) override;

private:
    void Cleared();
    bool isCleared_ = false;
    static std::shared_ptr<engine::SpriteAtlas> FindIconAtlas(const std::string& name);
    // The rewarded ad of a mark's unlock; on success the notice, the grant and the mark's refresh.
    static void ShowMarkAd(const ObstacleData& row, engine::Ref<Mark> mark);
};
