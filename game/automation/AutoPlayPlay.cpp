// The automated player on the stage: taps each mark and lets the robot go and act, unlocks locked
// skills, marks and the transform through the ad offer, transforms when the stage needs the other
// mode's skills, and waits for the clear popup. Only the pointer acts; the stage is read to choose.
#include "game/automation/AutoPlayer.h"
#include "game/automation/AutoPlayTools.h"
#include "game/automation/ScenarioSteps.h"

#include <algorithm>
#include <map>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/ui/RectTransform.h"
#include "game/collections/UIPopupUnlockCharacterSkill.h"
#include "game/collections/UIPopupUnlockCharacterTransform.h"
#include "game/collections/UIPopupUnlockMark.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/data/UserManager.h"
#include "game/playmode/PlayModeManager.h"
#include "game/playmode/PlayerInputs.h"
#include "game/playmode/PlaymodeCharacterTransform.h"
#include "game/playmode/Robot.h"
#include "game/playmode/UICanvasPlayerInputs.h"
#include "game/playmode/UIPopUpClearPlaymode.h"
#include "game/playmode/UIVirtualButton.h"
#include "game/playmode/playCameraController.h"
#include "game/rewards/ItemController.h"
#include "game/rewards/MarkController.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIPopupAd.h"
#include "game/ui/UIPopupAlert.h"
#include "game/world/MapManager.h"
#include "game/world/ObstacleController.h"

using autoplay::OpenPopupWith;

namespace {

constexpr int kTransformButton = 6;
constexpr const char* kJoystickPath = "InputsCanvas/SafeArea/Pad/Joystick";
// The state of the close-up fade's animator while it covers and uncovers the screen.
constexpr const char* kFadeState = "FadeOut";
// Taps on one mark that led nowhere before the player tries the others first.
constexpr int kTriesPerMark = 2;
// Camera turns tried in a row to bring a covered or hidden mark into reach.
constexpr int kMaxTurns = 12;
// Frames the ad offer may take to open after a press before the press counts as refused.
constexpr int kOfferFrames = 90;

PlayModeManager* Manager() { return PlayModeManager::Instance.get(); }

PlayerInputs* Inputs() {
    PlayModeManager* manager = Manager();
    engine::GameObject* robot = manager ? manager->character.get() : nullptr;
    return robot ? robot->GetComponent<PlayerInputs>() : nullptr;
}

bool OfferShown() { return OpenPopupWith<UIPopupAd>() != nullptr; }

bool ClearPopupOpen() { return OpenPopupWith<UIPopUpClearPlaymode>() != nullptr; }

bool InEntryMode() { return Manager() && !Manager()->isChangeMode; }

Robot* PlayedRobot() {
    PlayModeManager* manager = Manager();
    engine::GameObject* robot = manager ? manager->character.get() : nullptr;
    return robot ? robot->GetComponent<Robot>() : nullptr;
}

// The robot is carrying out a mark's order: walking or flying there, or in the close-up routine (the
// pad is away from the fade to the end of the action), when its own state may read Idle.
bool OnAnOrder() {
    Robot* robot = PlayedRobot();
    if (robot && (robot->IsAgent() || robot->isTriggerOn)) return true;
    if (PlayerInputs* inputs = Inputs(); inputs && inputs->states == States::AutoMove) return true;
    // The fade that hides the switch to the close-up camera.
    PlayModeManager* manager = Manager();
    engine::Animator* fade = manager ? manager->CutSceneFadeOutAnimator.get() : nullptr;
    if (fade && (fade->IsInTransition(0) || fade->GetCurrentAnimatorStateInfo(0).IsName(kFadeState))) return true;
    playCameraController* cameras = playCameraController::Instance.get();
    if (!cameras) return false;
    if (cameras->vCam && cameras->vCam->priority >= playCameraController::kCloseUpPriority) return true;
    return cameras->animator && cameras->animator->GetBool("isHide");
}

// The robot takes orders: standing or walking, on no order, not changing mode, the camera at rest.
bool StageReady() {
    PlayModeManager* manager = Manager();
    PlayerInputs* inputs = Inputs();
    if (!manager || !inputs || manager->IsCleared() || OnAnOrder()) return false;
    if (manager->playmodeCharacterTransform && manager->playmodeCharacterTransform->IsTransforming()) return false;
    engine::Camera* main = engine::Camera::main();
    auto* brain = main ? main->GetComponent<engine::CameraBrain>() : nullptr;
    if (brain && brain->isBlending()) return false;
    return inputs->states == States::Idle || inputs->states == States::Move || inputs->states == States::Exception;
}

ObstacleController* ObstacleOf(Mark* mark) {
    IMarkable* carrier = mark ? mark->Markable() : nullptr;
    engine::Transform* root = carrier ? carrier->Transform() : nullptr;
    return root ? root->gameObject()->GetComponent<ObstacleController>() : nullptr;
}

// A mark a child can tap now: shown, its button on, on screen.
bool Tappable(Mark* mark) {
    if (!mark || !mark->root || !mark->root->activeInHierarchy() || !mark->markButton) return false;
    if (!mark->markButton->isActiveAndEnabled()) return false;
    std::optional<engine::Vector2> at = ScreenPointOf(mark->markButton->gameObject());
    return at && autoplay::OnScreen(*at, 4.0f);
}

// The screen area that takes a mark's taps (its touch image, wider than the ring).
std::optional<engine::Rect> TouchRectOf(Mark* mark) {
    if (!mark || !mark->markButton) return std::nullopt;
    engine::Transform* touch = mark->markButton->transform()->Find("Touch");
    engine::RectTransform* rect = engine::RectTransform::Of(touch ? touch->gameObject() : mark->markButton->gameObject());
    if (!rect) return std::nullopt;
    return rect->WorldRect();
}

// A point of `mark` that no other shown mark and no control covers (marks of obstacles close together
// overlap on screen, and whatever is drawn on top takes the tap); nullopt when it is covered everywhere.
std::optional<engine::Vector2> FreePointOf(Mark* mark) {
    std::optional<engine::Rect> own = TouchRectOf(mark);
    if (!own || !MarkController::Instance) return std::nullopt;
    std::vector<engine::Rect> others;
    for (const auto& other : MarkController::Instance->marks)
        if (other.get() != mark && Tappable(other.get()))
            if (std::optional<engine::Rect> r = TouchRectOf(other.get())) others.push_back(*r);
    // The controls and the home button are drawn above the marks and would take the tap.
    for (const auto& control : MarkController::Instance->controlAreas)
        if (control && control->gameObject()->activeInHierarchy()) others.push_back(control->WorldRect());
    const engine::Vector2 centre = own->center();
    const engine::Vector2 reach = own->size() * 0.35f;
    for (engine::Vector2 step : {engine::Vector2(0, 0), engine::Vector2(-1, 0), engine::Vector2(1, 0), engine::Vector2(0, 1),
                                 engine::Vector2(0, -1), engine::Vector2(-1, 1), engine::Vector2(1, 1), engine::Vector2(-1, -1),
                                 engine::Vector2(1, -1)}) {
        engine::Vector2 point = centre + step * reach;
        bool covered = false;
        for (const engine::Rect& r : others) covered = covered || r.Contains(point);
        if (!covered && autoplay::OnScreen(point, 4.0f)) return point;
    }
    return std::nullopt;
}

// The controls' button for an action number (6: the transform), when it shows.
UIVirtualButton* ButtonFor(int actionId) {
    engine::GameObject* canvas = autoplay::ActiveObject("InputsCanvas");
    auto* controls = canvas ? canvas->GetComponent<UICanvasPlayerInputs>() : nullptr;
    if (!controls) return nullptr;
    for (const auto& button : controls->uiVirtualButtons)
        if (button && button->actionId == actionId && button->gameObject()->activeInHierarchy()) return button.get();
    return nullptr;
}

// The first skill button of the current mode whose skill is not owned yet.
UIVirtualButton* LockedSkillButton() {
    UserManager* user = UserManager::Instance.get();
    for (int action = 1; action <= 5; ++action) {
        UIVirtualButton* button = ButtonFor(action);
        if (button && button->characterSkillData.id != 0 && user && !user->IsHaveSkill(button->characterSkillData.id))
            return button;
    }
    return nullptr;
}

// Skills the clear needs (both modes) that the player does not own yet.
int MissingSkills() {
    UserManager* user = UserManager::Instance.get();
    DataManager* data = DataManager::Instance.get();
    if (!user || !data) return 0;
    int missing = 0;
    for (int id : data->GetSkillIdsByCharacterId(Statics::CharacterId)) missing += user->IsHaveSkill(id) ? 0 : 1;
    return missing;
}

bool TransformOwned() {
    UserManager* user = UserManager::Instance.get();
    return user && user->IsHaveCharacterTransform(Statics::CharacterId);
}

std::string ModeName(int modeId) { return modeId == 0 ? "dino" : "car"; }

// An open notice that waits for a tap.
UIPopupBehaviour* OpenNotice() {
    for (UIPopupBehaviour* popup : {OpenPopupWith<UIPopupUnlockCharacterSkill>(), OpenPopupWith<UIPopupUnlockCharacterTransform>(),
                                    OpenPopupWith<UIPopupUnlockMark>()})
        if (popup) return popup;
    return nullptr;
}

}  // namespace

engine::Coroutine AutoPlayer::IPlayStage(int characterId) {
    const std::string name = autoplay::RobotName(characterId);
    // Rewards picked up on the way, one line each, credited by the stage.
    engine::Ref<AutoPlayer> self = this;
    auto credited = ItemController::OnItemCredited.Add([self](int itemId, int itemType, int amount) {
        AutoPlayer* player = self.get();
        if (!player) return;
        if (itemType == 0)
            player->Milestone("play: reward coin " + std::to_string(itemId) + " +" + std::to_string(amount));
        else
            player->Milestone("play: reward parts " + std::to_string(itemId));
    });
    std::map<int, int> tries;  // obstacle id -> taps that came to nothing
    int turns = 0;             // camera turns since a mark was last used
    engine::Routine watcher = StartCoroutine(IWatchObstacles(name));
    while (!finished_ && !ClearPopupOpen()) {
        co_await IWaitNoAd();
        if (UIPopupBehaviour* notice = OpenNotice()) {
            std::string what = "the popup " + notice->gameObject()->name + " on the stage";
            engine::Ref<UIPopupBehaviour> shown = notice;
            std::function<UIPopupBehaviour*()> open = [shown] {
                UIPopupBehaviour* p = shown.get();
                return p && p->root && p->root->activeInHierarchy() ? p : nullptr;
            };
            // The skill notice shows its skill once on the robot first, and puts the robot back in
            // the second after it closes.
            bool skillNotice = OpenPopupWith<UIPopupUnlockCharacterSkill>() == notice;
            co_await ICloseNotice(what, open, skillNotice ? 2.5f : 1.0f);
            if (skillNotice) co_await engine::WaitForSeconds(1.5f);
            continue;
        }
        // An alert on the stage (a stray tap on the home button asks whether to go home, a failed ad
        // says so): answered with its "no" when it has one, else its "ok".
        if (UIPopupBehaviour* alert = OpenPopupWith<UIPopupAlert>()) {
            engine::Transform* no = alert->transform()->Find("Root/Window/No");
            engine::Ref<engine::GameObject> answer = no && no->gameObject()->activeInHierarchy()
                                                         ? no->gameObject()
                                                         : autoplay::ConfirmButtonUnder(alert->gameObject());
            Expect("the alert " + alert->gameObject()->name + " on the stage to close");
            co_await ITapObject(answer);
            continue;
        }
        PlayModeManager* manager = Manager();
        if (manager && manager->IsCleared()) break;
        std::function<bool()> ready = [] {
            return StageReady() || ClearPopupOpen() || OpenNotice() != nullptr || OpenPopupWith<UIPopupAlert>() != nullptr;
        };
        std::string readyWhat = "the robot of " + name + " to take orders";
        co_await IWaitFor(readyWhat, ready);
        if (!StageReady()) continue;

        // 1. A mark of the entry mode: tap it, the robot goes and acts.
        Mark* next = nullptr;
        if (InEntryMode() && MarkController::Instance) {
            int fewest = kTriesPerMark;
            for (const auto& mark : MarkController::Instance->marks) {
                ObstacleController* obstacle = ObstacleOf(mark.get());
                if (!obstacle || !Tappable(mark.get())) continue;
                int tried = tries[obstacle->obstacleData.id];
                if (tried < fewest) {
                    fewest = tried;
                    next = mark.get();
                }
            }
        }
        if (next) {
            co_await IUseMark(name, next, &tries);
            turns = 0;
            continue;
        }
        // Shown marks are left but none can be tapped (off screen, or on top of each other): turn the
        // camera a little as a child would drag it, and try them all again. (Hidden marks wait for
        // their skill below.)
        bool shownLeft = false;
        if (MarkController::Instance)
            for (const auto& mark : MarkController::Instance->marks)
                shownLeft = shownLeft || (mark && mark->root && mark->root->activeInHierarchy());
        if (InEntryMode() && shownLeft && turns < kMaxTurns) {
            ++turns;
            co_await ITurnCamera();
            tries.clear();
            continue;
        }
        // 2. A skill of this mode that is still locked: its button offers it for an ad.
        if (UIVirtualButton* locked = LockedSkillButton()) {
            co_await IUnlockSkill(name, locked);
            continue;
        }
        // 3. The other mode: its skills are needed for the clear, and its marks wait in the entry mode.
        bool marksLeft = MarkController::Instance && !MarkController::Instance->marks.empty();
        bool needOther = InEntryMode() && (MissingSkills() > 0 || !TransformOwned());
        bool needEntry = !InEntryMode() && marksLeft;
        if (needOther || needEntry) {
            co_await ITransformRobot(name);
            continue;
        }
        // 4. Everything owned and no mark left: the clear check follows the last completing event.
        std::function<bool()> cleared = [] {
            return ClearPopupOpen() || OpenNotice() != nullptr || OpenPopupWith<UIPopupAlert>() != nullptr;
        };
        std::string clearWhat = "the clear popup of " + name;
        co_await IWaitFor(clearWhat, cleared);
    }
    ItemController::OnItemCredited.Remove(credited);
    if (finished_) co_return;
    StopCoroutine(watcher);
    std::function<bool()> popup = [] { return ClearPopupOpen(); };
    std::string popupWhat = "the clear popup of " + name;
    co_await IWaitFor(popupWhat, popup);
    Milestone("play: " + name + " stage clear");
}

engine::Coroutine AutoPlayer::IUseMark(std::string name, Mark* mark, std::map<int, int>* tries) {
    ObstacleController* obstacle = ObstacleOf(mark);
    if (!obstacle) co_return;
    engine::Ref<ObstacleController> target = obstacle;
    const int id = obstacle->obstacleData.id;
    const int hitsBefore = obstacle->currentCount;
    const bool locked = mark->Markable() && mark->Markable()->IsLock();
    // A mark follows its obstacle across the screen while the camera moves: tap once it stays put
    // (its gentle bob stays well inside its touch area).
    engine::Ref<Mark> used = mark;
    Expect("the mark of obstacle " + std::to_string(id) + " to stand still");
    engine::Vector3 was = mark->transform()->position();
    for (int still = 0; still < 3 && used && Tappable(used.get());) {
        co_await engine::NextFrame{};
        if (!used) break;
        engine::Vector3 now = used->transform()->position();
        still = glm::distance(now, was) < 2.0f ? still + 1 : 0;
        was = now;
    }
    if (!used || !Tappable(used.get()) || !StageReady()) co_return;
    std::optional<engine::Vector2> at = FreePointOf(used.get());
    if (!at) {
        ++(*tries)[id];  // covered by another mark for now: the others first
        co_return;
    }
    Expect("the robot of " + name + " to answer the mark of obstacle " + std::to_string(id));
    co_await ITap(*at);
    if (locked) {
        co_await IAcceptAdOffer("the mark of obstacle " + std::to_string(id));
        std::function<UIPopupBehaviour*()> notice = [] { return OpenPopupWith<UIPopupUnlockMark>(); };
        std::string noticeWhat = "the notice of the mark of obstacle " + std::to_string(id);
        co_await ICloseNotice(noticeWhat, notice, 1.0f);  // closing it sends the robot
        Milestone("play: " + name + " mark of obstacle " + std::to_string(id) + " unlocked through the ad");
    }
    // The robot walks (or flies) there; the close-up camera takes over when it has arrived.
    std::function<bool()> arrived = [] {
        playCameraController* cameras = playCameraController::Instance.get();
        return cameras && cameras->vCam && cameras->vCam->priority >= playCameraController::kCloseUpPriority;
    };
    // The order is over without a close-up: the robot found no way, or something else came first.
    std::function<bool()> gaveUp = [] { return !OnAnOrder(); };
    engine::GameObject* robot = Manager() ? Manager()->character.get() : nullptr;
    engine::Vector3 last = robot ? robot->transform()->position() : engine::Vector3(0.0f);
    co_await engine::NextFrame{};
    while (!finished_ && !arrived()) {
        if (gaveUp()) {
            // No way from where it stands (a close-up stand can leave it off the walkable ground):
            // walk it a few steps with the joystick, as a child would, before the next try.
            ++(*tries)[id];
            co_await IWalkABit();
            co_return;
        }
        // Walking counts as moving on.
        if (engine::GameObject* now = Manager() ? Manager()->character.get() : nullptr) {
            if (glm::distance(now->transform()->position(), last) > 1.0f) {
                last = now->transform()->position();
                Progress();
            }
        }
        co_await engine::NextFrame{};
    }
    if (finished_) co_return;
    // The robot tells which obstacle it reached (the one whose mark took the tap).
    Robot* played = PlayedRobot();
    Milestone("play: " + name + " reached the mark of obstacle " + std::to_string(played ? played->obstacleId : id));
    std::function<bool()> done = [] { return StageReady() || ClearPopupOpen(); };
    std::string doneWhat = "the action of " + name + " at obstacle " + std::to_string(id) + " to end";
    co_await IWaitFor(doneWhat, done);
    // The skill's effect reaches the obstacle a moment after it was shown.
    std::function<bool()> reached = [target] { return !target || target->isArrived; };
    for (int frame = 0; frame < 180 && !reached(); ++frame) co_await engine::NextFrame{};
    // A tap that reached nothing (no hit, or no new hit on a building) may be tried again later.
    ObstacleController* after = target.get();
    if (after && (!after->isArrived || (after->breakCount > 0 && after->currentCount == hitsBefore))) ++(*tries)[id];
}

engine::Coroutine AutoPlayer::IWatchObstacles(std::string name) {
    std::map<int, int> reported;  // obstacle id -> hits already told
    while (!finished_) {
        if (MapManager* map = MapManager::Instance.get()) {
            for (const auto& obstacle : map->obstacleControllers) {
                if (!obstacle || !obstacle->isArrived) continue;
                const int id = obstacle->obstacleData.id;
                const int hits = obstacle->breakCount > 0 ? obstacle->currentCount : 1;
                auto told = reported.find(id);
                if (told != reported.end() && told->second >= hits) continue;
                reported[id] = hits;
                if (obstacle->breakCount > 0 && obstacle->currentCount < obstacle->breakCount)
                    Milestone("play: " + name + " hit obstacle " + std::to_string(id) + " (" +
                              std::to_string(obstacle->currentCount) + " of " + std::to_string(obstacle->breakCount) + ")");
                else
                    Milestone("play: " + name + " cleared obstacle " + std::to_string(id));
            }
        }
        co_await engine::NextFrame{};
    }
}

engine::Coroutine AutoPlayer::IWalkABit() {
    engine::GameObject* joystick = autoplay::ActiveObject(kJoystickPath);
    std::optional<engine::Vector2> centre = joystick ? ScreenPointOf(joystick) : std::nullopt;
    if (!centre) co_return;
    engine::Vector2 back = *centre - engine::Vector2(0.0f, autoplay::ScreenSize().y * 0.08f);
    co_await IDrag(*centre, back, 0.8f);
    co_await engine::WaitForSeconds(0.3f);
}

engine::Coroutine AutoPlayer::ITurnCamera() {
    engine::Vector2 size = autoplay::ScreenSize();
    // Across the middle of the screen, above the controls at the bottom.
    engine::Vector2 from(size.x * 0.62f, size.y * 0.42f);
    engine::Vector2 to(size.x * 0.38f, size.y * 0.42f);
    co_await IDrag(from, to, 0.4f);
    co_await engine::WaitForSeconds(0.5f);
}

engine::Coroutine AutoPlayer::IWaitOffer() {
    offerSeen_ = OfferShown();
    for (int frame = 0; frame < kOfferFrames && !offerSeen_; ++frame) {
        co_await engine::NextFrame{};
        offerSeen_ = OfferShown();
    }
}

engine::Coroutine AutoPlayer::IUnlockSkill(std::string name, UIVirtualButton* button) {
    const CharacterSkillData skill = button->characterSkillData;
    engine::Ref<engine::GameObject> target = button->gameObject();
    Expect("the offer of skill " + std::to_string(skill.id) + " of " + name);
    co_await ITapObject(target);
    // A press the robot refused (it got busy meanwhile) is tried again on the next round.
    co_await IWaitOffer();
    if (!offerSeen_) co_return;
    std::string what = "skill " + std::to_string(skill.id) + " (" + skill.actionKey + ") of " + name;
    co_await IAcceptAdOffer(what);
    std::function<bool()> owned = [skill] { return UserManager::Instance->IsHaveSkill(skill.id); };
    std::string ownedWhat = what + " to be unlocked";
    co_await IWaitFor(ownedWhat, owned);
    Milestone("play: " + what + " unlocked through the ad");
}

engine::Coroutine AutoPlayer::ITransformRobot(std::string name) {
    UIVirtualButton* button = ButtonFor(kTransformButton);
    if (!button) {
        Stop(kStuckExitCode, "the controls of " + name + " have no transform button");
        co_return;
    }
    const int from = Statics::CharacterModeId;
    engine::Ref<engine::GameObject> target = button->gameObject();
    Expect("the transform of " + name);
    co_await ITapObject(target);
    if (!TransformOwned()) {
        co_await IWaitOffer();
        if (!offerSeen_) co_return;
        co_await IAcceptAdOffer("the transform of " + name);
        std::function<bool()> owned = [] { return TransformOwned(); };
        std::string ownedWhat = "the transform of " + name + " to be unlocked";
        co_await IWaitFor(ownedWhat, owned);
        Milestone("play: transform of " + name + " unlocked through the ad");
        // Closing the transform notice starts the change.
        std::function<UIPopupBehaviour*()> notice = [] { return OpenPopupWith<UIPopupUnlockCharacterTransform>(); };
        std::string noticeWhat = "the transform notice of " + name;
        co_await ICloseNotice(noticeWhat, notice, 1.0f);
    }
    // A press the robot refused is tried again on the next round.
    PlaymodeCharacterTransform* sequence = Manager() ? Manager()->playmodeCharacterTransform.get() : nullptr;
    bool begun = false;
    for (int frame = 0; frame < kOfferFrames && !begun; ++frame) {
        begun = Statics::CharacterModeId != from || (sequence && sequence->IsTransforming());
        if (!begun) co_await engine::NextFrame{};
    }
    if (!begun) co_return;
    std::function<bool()> changed = [from] { return Statics::CharacterModeId != from && StageReady(); };
    std::string changedWhat = name + " to change into " + ModeName(1 - from) + " mode";
    co_await IWaitFor(changedWhat, changed);
    Milestone("play: " + name + " transformed into " + ModeName(Statics::CharacterModeId) + " mode");
}
