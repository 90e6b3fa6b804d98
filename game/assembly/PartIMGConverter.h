// PartIMGConverter: one cell of the part tray: the part's picture sized to the tray's width, a
// touch area as wide as the tray, and the lock of a part that still needs an advertisement.
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "game/assembly/AssemblyPartSettings.h"
#include "game/assembly/CharacterPieceIMGPool.h"
#include "game/data/DataRecords.h"
#include "game/flow/UiWidgets.h"

class PartIMGConverter : public engine::Behaviour {
public:
    int partId = 0;
    AssemblyPartSettings assemblyPartSettings;
    engine::Ref<CharacterPieceIMGItem> characterPieceIMGItem;
    engine::Ref<engine::UI::Image> partsImage;
    engine::Ref<engine::UI::Image> lockImage;
    CharacterPieceData characterPieceData;
    engine::Ref<engine::UI::Image> image;
    engine::Ref<widgets::Button> button;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Fills the cell with `row`; `panel` is the tray panel, whose width bounds the cell.
    void Init(const CharacterPieceData& row, engine::GameObject* panel);
    // Back to the cell pool (the part left the tray).
    void Hide();
    // Redraws the lock for the owned state of `row`.
    void Refresh(const CharacterPieceData& row);
    // The unlock offer: the advertisement offer popup; on yes, GetPart(row).
    void CheckBuyAssemblyPart(const CharacterPieceData& row);
    // A rewarded advertisement; on success the notice, then the part is owned.
    void GetPart(const CharacterPieceData& row);
    void HandlerUserAssemblyCharacterPartAdded(int chracterPieceId);
    const CharacterPieceData& GetCharacterPieceData() const { return characterPieceData; }

    // A part is owned when it needs no advertisement or the player has it.
    static bool IsOwned(const CharacterPieceData& row);
    // The rewarded advertisement of the part's slot; only a success opens the notice and then
    // records the part, after which `afterUnlock` runs.
    static void ShowPartAd(const CharacterPieceData& row, std::function<void()> afterUnlock = {});
    // The picture's and background's sizes for a native picture size and a tray width.
    struct Sizes {
        engine::Vector2 image;
        engine::Vector2 partsImage;
    };
    static Sizes SizesFor(engine::Vector2 native, float panelWidth);

private:
    void SetLocked(const CharacterPieceData& row, bool locked);
    bool subscribed = false;
};
