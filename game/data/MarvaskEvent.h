// MarvaskEvent: the stage-selection event of the old stage list.
#pragma once

#include "engine/core/Event.h"

class MarvaskEvent {
public:
    MarvaskEvent() = delete;

    static inline engine::Event<void(int)> OnSelectStage;
    static void SelectStage(int stageIdx) {
        if (OnSelectStage.HasListeners()) OnSelectStage.Invoke(stageIdx);
    }
};
