// UIWarningPopup: the short warning that parts (of the collection, or of a robot's assembly) are
// still missing, with how many; it fades out and closes itself.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/data/DataRecords.h"
#include "game/flow/UiWidgets.h"
#include "game/ui/PopupContracts.h"

class UIWarningPopup : public engine::Behaviour,
                       public IPopupInit<PopupType::Warning, std::vector<CharacterPartsCollectionData>>,
                       public IPopupInit<PopupType::Warning, std::vector<CharacterPieceData>> {
public:
    // The message: the first term, the number still missing, then kMoreTerm.
    static constexpr const char* kPartsCollectionTerm = "WarningPartsCollection";
    static constexpr const char* kPartsTerm = "WarningParts";
    static constexpr const char* kMoreTerm = "WarningMore";

    engine::Ref<engine::UI::Image> warningImage;
    engine::Ref<engine::UI::Text> warnningText;
    // Owned entries of the list shown; counted afresh on every show.
    int count = 0;
    float time = 1.0f;

    void Fields(engine::FieldVisitor& v) override;

    void Init(std::vector<CharacterPartsCollectionData> list) override;
    void Init(std::vector<CharacterPieceData> list) override;
    void ChangeColor();
    engine::Coroutine IChangeColor();

private:
    void Warn(const char* term, size_t size);
    void Close();
};
