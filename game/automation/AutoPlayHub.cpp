// The automated player in the hub: swipe or tap to the robot's cell, unlock it through the ad offer
// when it is locked, and start it.
#include "game/automation/AutoPlayer.h"
#include "game/automation/AutoPlayTools.h"
#include "game/automation/ScenarioSteps.h"

#include "engine/core/GameObject.h"
#include "game/collections/UIPopupUnlockCharacter.h"
#include "game/data/UserManager.h"
#include "game/select/SelectCharacerImageConverter.h"
#include "game/select/SelectCharacterController.h"
#include "game/ui/UIPopupBehaviour.h"

using autoplay::OpenPopupWith;
using autoplay::RobotName;

namespace {

// Scans the line-up on each call and keeps nothing. Null means either that the controller does not
// exist yet or that no cell carries the id; IHub waits on that null at first, and inside its loop
// treats it as a reason to stop.
SelectCharacerImageConverter* CellOf(int characterId) {
    SelectCharacterController* controller = SelectCharacterController::Instance.get();
    if (!controller) return nullptr;
    for (const auto& cell : controller->selectCharacerImageConverters)
        if (cell && cell->GetCharacterData().id == characterId) return cell.get();
    return nullptr;
}

// Returns the first cell flagged as selected, or null when none is, so the caller needs its own
// default direction.
SelectCharacerImageConverter* SelectedCell() {
    SelectCharacterController* controller = SelectCharacterController::Instance.get();
    if (!controller) return nullptr;
    for (const auto& cell : controller->selectCharacerImageConverters)
        if (cell && cell->isSelected) return cell.get();
    return nullptr;
}


}  // namespace

// Each pass of the loop takes one step (centre, unlock or start) and then goes round to read the
// cell's state again, so a tap or swipe that had no effect is simply repeated. The order matters:
// the unlock and start taps are made only on a cell that is already selected. The loop ends when
// finished_ is set, when the cell is gone, or when the start tap gets the screen covered.
engine::Coroutine AutoPlayer::IHub(int characterId) {
    const std::string name = RobotName(characterId);
    std::string hub = "SelectScene";
    co_await IWaitScene(hub);
    // Both conditions must hold in the same check: a cell can exist while something still covers
    // the screen. The id is captured by value and the cell is looked up afresh each time.
    std::function<bool()> ready = [characterId] { return !autoplay::ScreenCovered() && CellOf(characterId); };
    std::string readyWhat = "the hub's line-up with the cell of " + name;
    co_await IWaitFor(readyWhat, ready);

    // Keeps the arrival milestone to one report, since the loop passes that point again after an
    // unlock or a start tap that did nothing.
    bool atRobot = false;
    while (!finished_) {
        SelectCharacerImageConverter* cell = CellOf(characterId);
        if (!cell) {
            Stop(kStuckExitCode, "the hub has no cell for " + name);
            co_return;
        }
        co_await IWaitNoAd();
        if (!cell->isSelected) {
            // A cell on screen takes a tap (the line-up scrolls to it); one further out needs a swipe.
            Expect("the line-up to centre " + name);
            std::optional<engine::Vector2> point = ScreenPointOf(cell->gameObject());
            engine::Vector2 size = autoplay::ScreenSize();
            if (point && autoplay::OnScreen(*point, size.x * 0.1f)) {
                co_await ITap(*point);
            } else {
                SelectCharacerImageConverter* selected = SelectedCell();
                // A higher scrollId counts as further right, and the finger then moves left: on a
                // screen 1000 wide, from x 750 to x 250. With nothing selected it goes right. The
                // direction is worked out again on each pass, so a swipe that overshoots is
                // followed by one the other way.
                bool toTheRight = selected ? cell->scrollId > selected->scrollId : true;
                engine::Vector2 from(size.x * (toTheRight ? 0.75f : 0.25f), size.y * 0.5f);
                engine::Vector2 to(size.x * (toTheRight ? 0.25f : 0.75f), size.y * 0.5f);
                co_await IDrag(from, to, 0.25f);
            }
            co_await engine::WaitForSeconds(0.75f);  // the snap and the cell's growth
            continue;
        }
        if (!atRobot) {
            atRobot = true;
            Milestone("hub: at " + name);
        }
        if (!UserManager::Instance->IsHaveCharacter(characterId)) {
            Expect("the unlock offer of " + name);
            engine::Ref<engine::GameObject> target = cell->gameObject();
            co_await ITapObject(target);
            co_await IAcceptAdOffer(name);
            // Accepting the offer is not taken as proof: the milestone waits until the user data
            // reports the robot as owned.
            std::function<bool()> owned = [characterId] { return UserManager::Instance->IsHaveCharacter(characterId); };
            std::string ownedWhat = name + " to be unlocked";
            co_await IWaitFor(ownedWhat, owned);
            Milestone("hub: " + name + " unlocked through the ad");
            std::function<UIPopupBehaviour*()> notice = [] { return OpenPopupWith<UIPopupUnlockCharacter>(); };
            std::string noticeWhat = "the unlock notice of " + name;
            co_await ICloseNotice(noticeWhat, notice, 1.0f);  // a moment for the fanfare
            // The robot is unlocked but not started; the next pass finds it owned and goes on to
            // the start tap.
            continue;
        }
        // The selected, owned robot starts at a tap; the first tap after a stage is swallowed.
        Expect("the start of " + name);
        engine::Ref<engine::GameObject> target = cell->gameObject();
        co_await ITapObject(target);
        co_await engine::WaitForSeconds(0.5f);
        // A covered screen is the sign that the start took. If nothing covers it half a second
        // after the tap, the loop goes round and taps again.
        if (autoplay::ScreenCovered()) break;
    }
    // The loop also ends when the run is finished, and then no start may be reported.
    if (finished_) co_return;
    Milestone("hub: " + name + " started");
    std::string assembly = "CharacterAssemblyScene";
    co_await IWaitScene(assembly);
}
