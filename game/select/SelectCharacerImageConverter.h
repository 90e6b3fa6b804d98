// SelectCharacerImageConverter: one robot cell of the hub's line-up. It shows the live picture of
// its robot's showcase (model, stage and camera far out in the world), greyed with a lock while
// the robot is locked; it grows when centred, and a tap either scrolls to it, starts the robot,
// or offers to unlock it with a rewarded advertisement.
#pragma once

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioAssets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataRecords.h"
#include "game/select/CellPool.h"
#include "game/select/ISwipeScrollProvider.h"

class SelectCharacterConverter;
class SelectMapConverter;

class SelectCharacerImageConverter : public engine::Behaviour, public ISwipeScrollProvider {
public:
    using TriggerDownHandler = std::function<void(int id)>;
    // A tap on an unselected cell, with the cell's page number.
    static inline engine::Event<void(int)> SelectCharacterTriggerDownEvent;

    engine::Ref<engine::Transform> root;
    engine::Ref<CellItem> cellItem;
    engine::Ref<engine::UI::RawImage> characterImage;
    engine::Ref<engine::CanvasGroup> infoCanvasGroup;
    engine::Ref<engine::UI::LocalizedText> characterName;
    engine::Ref<engine::GameObject> pricePanel;
    engine::Ref<engine::UI::Text> priceText;
    engine::Ref<engine::GameObject> lockImage;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Camera> cam;
    engine::Ref<SelectCharacterConverter> selectCharacterConverter;
    engine::Ref<SelectMapConverter> selectMapConverter;
    bool isInited = false;
    bool isSelected = false;
    bool isFirstCheckBack = false;
    bool isFirstCheckCamera = false;
    engine::Vector3 cellSize{1.0f, 1.0f, 1.0f};
    std::shared_ptr<engine::AudioClip> testclip;
    engine::Vector3 preScale{0.5f, 0.5f, 1.0f};
    engine::Vector3 selectScale{1.0f, 1.0f, 1.0f};
    int scrollId = -1;

    const CharacterData& GetCharacterData() const { return characterData; }

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

    void Start() override;
    void OnDestroy() override;
    // Keeps every showcase on for the first frame (so each texture holds a picture), then only the
    // selected cell's showcase.
    void Update() override;

    // Row, tint, lock, showcase (found by list position) and the animator of the robot.
    void Init(CharacterData row);
    // The cell's button.
    void ClickItem();
    // Offers the unlock through the advertisement popup.
    void CheckPopup();
    // Shows the robot's rewarded advertisement; only a completed one unlocks the robot.
    void AddCharacter();
    void SetSelect(bool select);
    void ShowInformation() { SetSelect(true); }
    void HideInformation() { SetSelect(false); }
    bool CheckObjectIsInCamera() const { return isSelected; }
    void HandlerUserCharacterAdded(int characterId);

    engine::GameObject* ProviderObject() const override { return gameObject(); }
    void SetScrollId(int id) override { scrollId = id; }
    void SelectChild(int id) override;

private:
    engine::Coroutine IScale(engine::Vector3 target, float speed);
    void SetShowcaseActive(bool active);

    CharacterData characterData;
};
