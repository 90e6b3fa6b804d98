// The review prompt at chosen visit counts of the select scene, counted in the preference store.
#include "game/services/AppReviewManager.h"

#include "game/foundation/Singleton.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Services.h"

#include <algorithm>
#include <memory>

namespace Pellix::Manager {

void AppReviewManager::Awake() { Pellix::Util::ClaimPersistentInstance(Instance, this); }

void AppReviewManager::Start() {
    // With no configured counts there is no maximum, and the prompt is never offered.
    maxCheckCount = checkCounts.empty() ? 0 : std::max(0, checkCounts.back());
    // The stored count is outside data: anything beyond 0..maximum reads as the nearest end.
    checkCount = std::clamp(engine::PlayerPrefs::GetInt("checkCount", 0), 0, maxCheckCount);
    // A missing value or anything other than 1 reads as not yet reviewed.
    isWriteReview = engine::PlayerPrefs::GetInt("isWriteReview", 0) == 1;
}

bool AppReviewManager::CheckAppReview() {
    // The count is raised and stored before any test, so a visit counts even when no prompt
    // follows. At the maximum it stops growing.
    checkCount = std::min(maxCheckCount, checkCount + 1);
    engine::PlayerPrefs::SetInt("checkCount", checkCount);
    // Without configured counts the maximum is 0 and so is the count, which would pass the next
    // test; the empty check prevents that.
    if (isWriteReview || checkCounts.empty()) return false;
    // With counts 3, 10 and 20, the prompt is offered on visits 3 and 10, then on every visit from
    // 20 on until isWriteReview is set.
    if (checkCount == maxCheckCount) return true;
    return std::find(checkCounts.begin(), checkCounts.end(), checkCount) != checkCounts.end();
}

void AppReviewManager::ShowAppReview(std::function<void()>) {
    if (CheckAppReview()) StartCoroutine(IReview());
}

engine::Coroutine AppReviewManager::IReview() {
    engine::Services* services = engine::Services::Current();
    if (!services) co_return;
    struct Answer {
        bool done = false;
        std::shared_ptr<engine::ReviewInfo> info;
        engine::ReviewErrorCode error = engine::ReviewErrorCode::NoError;
    };
    // Shared between the coroutine and the callback, so the answer has somewhere to go even if the
    // coroutine has ended by then.
    auto request = std::make_shared<Answer>();
    services->review().RequestReviewFlow([request](std::shared_ptr<engine::ReviewInfo> info, engine::ReviewErrorCode e) {
        request->info = std::move(info);
        request->error = e;
        // Set last, because the waiting coroutine reads info and error as soon as it sees it.
        request->done = true;
    });
    engine::WaitUntil requested([request] { return request->done; });
    co_await requested;
    if (request->error != engine::ReviewErrorCode::NoError) co_return;

    // The launch gets an Answer of its own; its done flag must start false or the second wait
    // would end at once.
    auto launch = std::make_shared<Answer>();
    services->review().LaunchReviewFlow(request->info, [launch](engine::ReviewErrorCode e) {
        launch->error = e;
        launch->done = true;
    });
    engine::WaitUntil launched([launch] { return launch->done; });
    co_await launched;
    // Only an error-free flow sets the flag, which records that the flow ended, not what the
    // player did in it. After a failure, a later qualifying visit offers the prompt again.
    if (launch->error == engine::ReviewErrorCode::NoError) {
        isWriteReview = true;
        engine::PlayerPrefs::SetInt("isWriteReview", 1);
    }
}

}  // namespace Pellix::Manager
