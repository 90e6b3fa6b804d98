// Offers the store's review prompt at chosen visit counts of the select scene, until one review
// flow has completed. The count and the flag survive restarts in the preference store.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <functional>
#include <vector>

namespace Pellix::Manager {

class AppReviewManager : public engine::Behaviour {
public:
    static inline engine::Ref<AppReviewManager> Instance;

    std::vector<int> checkCounts{3, 10, 20};  // rising; the last is the maximum
    int checkCount = 0;
    int maxCheckCount = 0;
    bool isWriteReview = false;

    void Fields(engine::FieldVisitor& v) override { MARVASK_FIELD(v, checkCounts); }
    void Awake() override;
    void Start() override;

    // Counts this visit (capped at the maximum) and tells whether to offer the prompt.
    bool CheckAppReview();
    // Runs the review flow when this visit qualifies; the callback is not used.
    void ShowAppReview(std::function<void()> callback = {});

private:
    engine::Coroutine IReview();
};

}  // namespace Pellix::Manager
