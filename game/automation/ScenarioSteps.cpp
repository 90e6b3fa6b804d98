// The scenario steps that name scene objects and read the game: taps and drags on objects, waits for
// scenes and objects, texts, owned things, ads and save dumps.
#include "game/automation/ScenarioSteps.h"

#include "game/data/UserManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/ParseNumber.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Scenario.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fstream>
#include <sstream>

using engine::GameObject;
using engine::ScenarioCommand;
using engine::StepContext;
using engine::StepStatus;

// An empty result means there is no object, no camera that draws it, or that it lies behind that
// camera. A point past the screen's edge is still returned, so callers that care must check the
// bounds. For a UI element the centre of its world bounds serves as the screen point directly,
// with no camera involved.
std::optional<engine::Vector2> ScreenPointOf(const GameObject* object) {
    if (!object) return std::nullopt;
    if (engine::RectTransform* rt = engine::RectTransform::Of(const_cast<GameObject*>(object)))
        return engine::Vector2(rt->worldBounds().center);
    engine::Vector3 world = object->transform()->position();
    // The transform's position may lie away from what is drawn, so the centre of a renderer's
    // bounds is preferred when there is one.
    if (auto* r = object->GetComponentInChildren<engine::Renderer>()) world = r->bounds().center;
    // The screen camera that draws the object's layer, the last drawn winning.
    engine::Camera* best = nullptr;
    for (engine::Camera* c : engine::Camera::allCameras()) {
        // Cameras that draw into a texture put nothing on the screen directly. The mask holds one
        // bit per layer: an object on layer 5 needs bit 5, the value 32.
        if (c->targetTexture || !(c->cullingMask & (1u << object->layer))) continue;
        // With equal depths the camera later in the list wins, because the comparison includes
        // equality.
        if (!best || c->depth >= best->depth) best = c;
    }
    if (!best) return std::nullopt;
    engine::Vector3 s = best->WorldToScreenPoint(world);
    if (s.z <= 0) return std::nullopt;  // behind the camera
    return engine::Vector2(s.x, s.y);
}

namespace {

constexpr double kDefaultTimeout = 30.0;

// Puts a text back together that was split into arguments: {"Label", "Hello", "world"} from 1
// gives "Hello world". A start past the end gives an empty text.
std::string Joined(const std::vector<std::string>& args, size_t from) {
    std::string out;
    for (size_t i = from; i < args.size(); ++i) out += (i > from ? " " : "") + args[i];
    return out;
}

// Finds the object and its screen point, or fails the step.
std::optional<engine::Vector2> Target(StepContext& c, const std::string& path) {
    // The failure is recorded here with its own message, so a caller that gets nothing back just
    // returns Failed.
    GameObject* g = GameObject::Find(path);
    if (!g) {
        c.Fail(3, "no active object \"" + path + "\"");
        return std::nullopt;
    }
    auto point = ScreenPointOf(g);
    if (!point) c.Fail(3, "\"" + path + "\" is not on screen");
    return point;
}

// An empty answer can mean that the progress is not loaded or that the kind is unknown. CheckKind
// rules out the second beforehand, so a new kind must be added here, in its list and in its
// message.
std::optional<bool> Owned(const std::string& kind, int id) {
    UserManager* u = UserManager::Instance.get();
    if (!u) return std::nullopt;
    if (kind == "character") return u->IsHaveCharacter(id);
    if (kind == "piece") return u->IsHavePiece(id);
    if (kind == "skill") return u->IsHaveSkill(id);
    if (kind == "transform") return u->IsHaveCharacterTransform(id);
    if (kind == "skip") return u->IsHaveSkip(id);
    if (kind == "collection") return u->IsHaveCharacterCollection(id);
    if (kind == "parts") return u->IsHavePartsCollection(id);
    return std::nullopt;
}

// Returns an empty string for a known kind and the error text otherwise, as the validators here
// do.
std::string CheckKind(const std::vector<std::string>& args) {
    static const char* kinds[] = {"character", "piece", "skill", "transform", "skip", "collection", "parts"};
    for (const char* k : kinds)
        if (args[0] == k) return {};
    return "unknown kind \"" + args[0] + "\" (character, piece, skill, transform, skip, collection, parts)";
}

// Builds both ownership commands from one body. `expected` is captured by value because the stored
// command outlives this call.
ScenarioCommand OwnedCommand(bool expected) {
    ScenarioCommand cmd;
    cmd.name = expected ? "expect-owned" : "expect-not-owned";
    cmd.usage = cmd.name + " KIND ID";
    cmd.minArgs = cmd.maxArgs = 2;
    cmd.validate = [](const std::vector<std::string>& args) {
        std::string bad = CheckKind(args);
        if (!bad.empty()) return bad;
        std::optional<int> id = engine::ParseWholeNumber<int>(args[1]);
        // Zero is allowed, while -1 or a word is turned down before the step runs.
        return id && *id >= 0 ? std::string() : "ID must be a whole number from 0 to 2147483647, got '" + args[1] + "'";
    };
    cmd.run = [expected](StepContext& c) {
        const auto& a = c.step.args;
        std::optional<bool> owned = Owned(a[0], engine::ParseWholeNumber<int>(a[1]).value_or(0));
        // The kind has been validated by now, so a missing answer can only mean there is no
        // UserManager.
        if (!owned) return c.Fail(3, "the player's progress is not loaded");
        if (*owned != expected)
            return c.Fail(3, a[0] + " " + a[1] + (*owned ? " is owned" : " is not owned"));
        return StepStatus::Done;
    };
    return cmd;
}

// Fills the parts the commands share; the caller adds `run` and, where arguments need checking,
// `validate`. The commands that work the pointer pass true for `endsFrame`, the others leave it
// false.
ScenarioCommand Command(std::string name, std::string usage, int minArgs, int maxArgs, bool endsFrame = false) {
    ScenarioCommand cmd;
    cmd.name = std::move(name);
    cmd.usage = std::move(usage);
    cmd.minArgs = minArgs;
    cmd.maxArgs = maxArgs;
    cmd.endsFrame = endsFrame;
    return cmd;
}

// Waits for `done` up to `timeout` seconds; fails with `why()` after.
StepStatus WaitFor(StepContext& c, bool done, double timeout, const std::function<std::string()>& why) {
    // The condition is tested before the time, so one that comes true on the very last frame still
    // passes, and a timeout of 0 means a single check. `why` is called only on failure, so its
    // text shows the state at that moment.
    if (done) return StepStatus::Done;
    if (c.elapsed >= timeout) return c.Fail(3, why());
    return StepStatus::Running;
}

}  // namespace

// Each command pairs a `run` with an optional `validate` that sees only the arguments. A `run`
// that returns Running is called again later and finds its place through the frame, phase or
// elapsed time in its context.
void RegisterGameScenarioCommands() {
    using engine::Scenario;

    ScenarioCommand tap = Command("tap-object", "tap-object PATH", 1, 1, true);
    tap.run = [](StepContext& c) {
        // The object is looked up only for the press. It may move or vanish before the release
        // without failing the step.
        if (c.frame == 0) {
            auto p = Target(c, c.step.args[0]);
            if (!p) return StepStatus::Failed;
            c.pointer().Press(*p);
            return StepStatus::Running;
        }
        c.pointer().Release();
        return StepStatus::Done;
    };
    Scenario::RegisterCommand(tap);

    // The pointer stays down when this step is done; a later step has to release it.
    ScenarioCommand press = Command("press-object", "press-object PATH", 1, 1, true);
    press.run = [](StepContext& c) {
        auto p = Target(c, c.step.args[0]);
        if (!p) return StepStatus::Failed;
        c.pointer().Press(*p);
        return StepStatus::Done;
    };
    Scenario::RegisterCommand(press);

    // Press on FROM, move to TO over SECONDS (positions taken when the drag starts), hold, release.
    ScenarioCommand drag = Command("drag-object", "drag-object FROM TO SECONDS", 3, 3, true);
    drag.validate = [](const std::vector<std::string>& args) {
        return engine::CheckScenarioSeconds(args[2], "drag-object");
    };
    struct DragState {
        engine::Vector2 from{0}, to{0};
    };
    // All drag-object steps share this one state, held alive by the stored lambda. That works
    // because phase 0 writes both points before a later phase reads them.
    auto state = std::make_shared<DragState>();
    drag.run = [state](StepContext& c) {
        const double seconds = c.Seconds(2, 0);
        // The phases run press, move, hold, release. Even a drag of 0 seconds takes four calls,
        // one for each.
        if (c.phase == 0) {
            auto from = Target(c, c.step.args[0]);
            if (!from) return StepStatus::Failed;
            // Both ends are found before the press, so a missing TO fails the step with the
            // pointer still up.
            auto to = Target(c, c.step.args[1]);
            if (!to) return StepStatus::Failed;
            state->from = *from;
            state->to = *to;
            c.pointer().Press(state->from);
            c.phase = 1;
            return StepStatus::Running;
        }
        if (c.phase == 1) {
            // In a 2 s drag, 0.5 s elapsed gives t = 0.25, a quarter of the way. The phase changes
            // only after a move with t at 1 or more, which the clamp places exactly on TO.
            float t = seconds > 0 ? static_cast<float>(c.elapsed / seconds) : 1.0f;
            c.pointer().Move(glm::mix(state->from, state->to, std::min(t, 1.0f)));
            if (t >= 1.0f) c.phase = 2;
            return StepStatus::Running;
        }
        if (c.phase == 2) {
            c.phase = 3;  // one frame held at the end, as a finger would
            return StepStatus::Running;
        }
        c.pointer().Release();
        return StepStatus::Done;
    };
    Scenario::RegisterCommand(drag);

    ScenarioCommand waitScene = Command("wait-scene", "wait-scene NAME [TIMEOUT]", 1, 2);
    waitScene.validate = [](const std::vector<std::string>& args) {
        return args.size() < 2 ? std::string() : engine::CheckScenarioSeconds(args[1], "TIMEOUT");
    };
    waitScene.run = [](StepContext& c) {
        double timeout = c.Seconds(1, kDefaultTimeout);
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        std::string name = s ? s->name() : std::string("none");
        // The message lambda may capture locals by reference because WaitFor calls it, if at all,
        // before returning.
        return WaitFor(c, name == c.step.args[0], timeout, [&] {
            std::ostringstream seconds;
            // A stream prints 30 as "30", where std::to_string would give "30.000000".
            seconds << timeout;
            return "scene \"" + c.step.args[0] + "\" did not open within " + seconds.str() + " s (active: " + name + ")";
        });
    };
    Scenario::RegisterCommand(waitScene);

    ScenarioCommand waitObject = Command("wait-object", "wait-object PATH [active|inactive] [TIMEOUT]", 1, 3);
    waitObject.validate = [](const std::vector<std::string>& args) {
        // The timeout counts only as the third argument, so the state must be spelled out before
        // it: "wait-object A 5" is turned down here, "wait-object A active 5" is accepted.
        if (args.size() > 1 && args[1] != "active" && args[1] != "inactive") return std::string("expected active or inactive");
        return args.size() > 2 ? engine::CheckScenarioSeconds(args[2], "TIMEOUT") : std::string();
    };
    waitObject.run = [](StepContext& c) {
        const auto& a = c.step.args;
        bool wantActive = a.size() < 2 || a[1] == "active";
        double timeout = c.Seconds(2, kDefaultTimeout);
        // A missing object counts as inactive, so waiting for "inactive" on a mistyped path
        // succeeds at once.
        bool active = GameObject::Find(a[0]) != nullptr;
        return WaitFor(c, active == wantActive, timeout, [&] {
            return "\"" + a[0] + "\" is still " + (active ? "active" : "inactive or missing");
        });
    };
    Scenario::RegisterCommand(waitObject);

    // The high maximum leaves room for a text of up to 63 words after the path.
    ScenarioCommand text = Command("expect-text", "expect-text PATH TEXT", 2, 64);
    text.run = [](StepContext& c) {
        const auto& a = c.step.args;
        GameObject* g = GameObject::Find(a[0]);
        // The label may sit on the object itself or below it. The text must match exactly and is
        // checked once, so a text that appears late needs a wait step before this one.
        auto* label = g ? g->GetComponentInChildren<engine::UI::Text>() : nullptr;
        if (!label) return c.Fail(3, "no text label at \"" + a[0] + "\"");
        std::string expected = Joined(a, 1);
        if (label->text != expected) return c.Fail(3, "text is \"" + label->text + "\", expected \"" + expected + "\"");
        return StepStatus::Done;
    };
    Scenario::RegisterCommand(text);

    Scenario::RegisterCommand(OwnedCommand(true));
    Scenario::RegisterCommand(OwnedCommand(false));

    ScenarioCommand ads = Command("ads", "ads fill|nofill|offline", 1, 1);
    ads.validate = [](const std::vector<std::string>& args) {
        // The parsed value is thrown away here; only `run` applies it, to the configuration of the
        // running services, so it outlasts the step.
        engine::AdsOutcome o;
        return engine::ParseAdsOutcome(args[0], o) ? std::string() : std::string("expected fill, nofill or offline");
    };
    ads.run = [](StepContext& c) {
        engine::Services* s = engine::Services::Current();
        if (!s) return c.Fail(3, "no platform services are running");
        engine::ParseAdsOutcome(c.step.args[0], s->config().adsOutcome);
        return StepStatus::Done;
    };
    Scenario::RegisterCommand(ads);

    ScenarioCommand dump = Command("dump-save", "dump-save FILE", 1, 1);
    dump.run = [](StepContext& c) {
        UserManager* u = UserManager::Instance.get();
        if (!u) return c.Fail(3, "the player's progress is not loaded");
        // Binary mode keeps the save's bytes free of line-ending changes, and an older dump of the
        // same name is replaced.
        std::ofstream out(c.step.args[0], std::ios::binary | std::ios::trunc);
        out << u->GetCloudData();
        // A file that could not be opened also ends up here: the stream stays in its failed state
        // and the write above does nothing.
        if (!out) return c.Fail(3, "cannot write " + c.step.args[0]);
        return StepStatus::Done;
    };
    Scenario::RegisterCommand(dump);
}
