// The part unlock confirmation's text and confirm button.
#include "game/assembly/UIBuyAssemblyPartCheckPopUp.h"

#include "engine/core/GameObject.h"
#include "game/assembly/PartIMGConverter.h"
#include "game/ui/UIPopupBehaviour.h"

// Prepares the unlock popup for one part and runs its advertisement on confirmation. Init must run
// for each part shown, because the button's listener holds the part's row.
void UIBuyAssemblyPartCheckPopUp::Fields(engine::FieldVisitor& v) {
    MARVASK_FIELD(v, infoText);
    MARVASK_FIELD(v, conformButton);
}

void UIBuyAssemblyPartCheckPopUp::Init(CharacterPieceData characterPieceData) {
    if (infoText) engine::UI::LocalizedText::SetTermOn(*infoText, "GetAssemblyPart");
    if (!conformButton) return;
    // Without this, a reused popup would keep the listener of the earlier part and one click would
    // ask for both.
    conformButton->onClick.RemoveAllListeners();
    engine::Ref<UIBuyAssemblyPartCheckPopUp> self(this);
    conformButton->onClick.AddListener([self, characterPieceData] {
        if (UIBuyAssemblyPartCheckPopUp* popup = self.get()) popup->SetPart(characterPieceData);
    });
}

void UIBuyAssemblyPartCheckPopUp::SetPart(const CharacterPieceData& characterPieceData) {
    // Closing through the popup keeps it reusable by the popup manager.
    engine::Ref<UIPopupBehaviour> popup(GetComponentInParent<UIPopupBehaviour>());
    // The callback runs later, when the popup may be gone, so it holds references and tests them.
    // An object with no UIPopupBehaviour above it is simply deactivated.
    engine::Ref<engine::GameObject> own(gameObject());
    PartIMGConverter::ShowPartAd(characterPieceData, [popup, own] {
        if (UIPopupBehaviour* p = popup.get())
            p->Hide();
        else if (engine::GameObject* g = own.get())
            g->SetActive(false);
    });
}
