// Scenario parsing, the built-in steps and the runner.
#include "engine/input/Scenario.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ParseNumber.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace {

std::optional<float> ParseNumber(const std::string& text) {
    return ParseFiniteNumber<float>(text);
}

Vector2 Point(const StepContext& c, size_t first) {
    return {c.Number(first), c.Number(first + 1)};
}

// Each entry gives name, usage, minimum and maximum argument count, how many leading arguments
// must be numbers, an optional validator and the run function. Run is called once per Advance
// until it stops returning Running.
std::vector<ScenarioCommand> BuiltInCommands() {
    std::vector<ScenarioCommand> list;
    list.push_back({"wait", "wait SECONDS", 1, 1, 0,
                    [](const std::vector<std::string>& a) { return CheckScenarioSeconds(a[0], "wait"); },
                    [](StepContext& c) {
                        // The small slack absorbs rounding in the clock: with "wait 0.5", an
                        // elapsed time of 0.4999995 already counts as done instead of costing
                        // another frame.
                        return c.elapsed + 1e-6 >= c.Seconds(0, 0) ? StepStatus::Done : StepStatus::Running;
                    }});
    list.push_back({"tap", "tap X Y", 2, 2, 2, {}, [](StepContext& c) {
                        // Presses on the first call and releases on the next, so the press and the
                        // release are pushed in separate calls to Advance.
                        if (c.frame == 0) {
                            c.pointer().Press(Point(c, 0));
                            return StepStatus::Running;
                        }
                        c.pointer().Release();
                        return StepStatus::Done;
                    }});
    list.push_back({"press", "press X Y", 2, 2, 2, {}, [](StepContext& c) {
                        c.pointer().Press(Point(c, 0));
                        return StepStatus::Done;
                    }});
    list.push_back({"move", "move X Y", 2, 2, 2, {}, [](StepContext& c) {
                        c.pointer().Move(Point(c, 0));
                        return StepStatus::Done;
                    }});
    list.push_back({"release", "release", 0, 0, 0, {}, [](StepContext& c) {
                        c.pointer().Release();
                        return StepStatus::Done;
                    }});
    // Only the four coordinates are covered by the numeric check; the validator handles the fifth
    // argument because it also has a range.
    list.push_back({"drag", "drag X1 Y1 X2 Y2 SECONDS", 5, 5, 4,
                    [](const std::vector<std::string>& a) { return CheckScenarioSeconds(a[4], "drag"); },
                    [](StepContext& c) {
                        Vector2 from = Point(c, 0), to = Point(c, 2);
                        double seconds = c.Seconds(4, 0);
                        // Phase 0 presses, phase 1 moves and phase 2 releases, each in its own
                        // call. c.phase keeps its value between calls.
                        if (c.phase == 0) {
                            c.pointer().Press(from);
                            c.phase = 1;
                            return StepStatus::Running;
                        }
                        if (c.phase == 1) {
                            // Position follows elapsed time, not a frame count: a one-second drag
                            // from x 0 to 100 is at x 25 after 0.25 seconds. A duration of zero
                            // avoids the division and goes straight to the end point.
                            float t = seconds > 0 ? static_cast<float>(c.elapsed / seconds) : 1.0f;
                            if (t < 1.0f) {
                                c.pointer().Move(glm::mix(from, to, t));
                                return StepStatus::Running;
                            }
                            // Moves to the exact end and waits one more call, so the final
                            // position is pushed before the release.
                            c.pointer().Move(to);
                            c.phase = 2;
                            return StepStatus::Running;
                        }
                        c.pointer().Release();
                        return StepStatus::Done;
                    }});
    list.push_back({"key", "key NAME", 1, 1, 0,
                    [](const std::vector<std::string>& a) {
                        return KeyFromName(a[0]) ? std::string() : "unknown key '" + a[0] + "'";
                    },
                    [](StepContext& c) {
                        // The dereference depends on the validator having turned down unknown
                        // names in Scenario::Parse.
                        KeyCode key = *KeyFromName(c.step.args[0]);
                        if (c.frame == 0) {
                            c.pointer().KeyDown(key);
                            return StepStatus::Running;
                        }
                        c.pointer().KeyUp(key);
                        return StepStatus::Done;
                    }});
    list.push_back({"screenshot", "screenshot FILE.png", 1, 1, 0, {}, [](StepContext& c) {
                        // phase: 0 not asked, 1 waiting, 2 written, 3 failed
                        auto& runner = c.runner;
                        if (c.phase == 0) {
                            if (!runner.screenshot)
                                return c.Fail(1, "screenshots need a renderer that keeps pixels");
                            // Set before the request is made, so a callback that runs immediately
                            // is not overwritten with "waiting".
                            c.phase = 1;
                            // Points at the phase kept by the runner, not at this short-lived
                            // context, because the callback may come frames later. The runner has
                            // to stay alive until then.
                            int* phase = &c.phase;
                            runner.screenshot(c.step.args[0],
                                              [phase](bool ok, const std::string&) { *phase = ok ? 2 : 3; });
                            return StepStatus::Running;
                        }
                        if (c.phase == 1) return StepStatus::Running;
                        if (c.phase == 3)
                            return c.Fail(1, "screenshot " + c.step.args[0] + " could not be written");
                        return StepStatus::Done;
                    }});
    list.push_back({"expect-scene", "expect-scene NAME", 1, 1, 0, {}, [](StepContext& c) {
                        Scene* scene = SceneManager::GetActiveScene();
                        // With no active scene the name reads "(none)", so "expect-scene (none)"
                        // passes in that case.
                        std::string active = scene ? scene->name() : std::string("(none)");
                        if (active != c.step.args[0])
                            return c.Fail(
                                3, "expected scene " + c.step.args[0] + ", the active scene is " + active);
                        return StepStatus::Done;
                    }});
    list.push_back({"quit", "quit", 0, 0, 0, {}, [](StepContext& c) {
                        c.runner.engine().Quit();
                        return StepStatus::Done;
                    }});
    // Steps that push input end the frame, so the game can react before the next step looks at it:
    // an expect-scene after a tap is checked in a later Advance.
    for (ScenarioCommand& c : list)
        c.endsFrame = c.name == "tap" || c.name == "press" || c.name == "move" || c.name == "release" ||
                      c.name == "drag" || c.name == "key";
    return list;
}

// Built on first use, so RegisterCommand finds the built-ins in place even if it is called during
// static initialization. The transparent comparator lets FindCommand look up a string_view without
// making a string.
std::map<std::string, ScenarioCommand, std::less<>>& Commands() {
    static std::map<std::string, ScenarioCommand, std::less<>> commands = [] {
        std::map<std::string, ScenarioCommand, std::less<>> m;
        for (auto& c : BuiltInCommands()) m[c.name] = std::move(c);
        return m;
    }();
    return commands;
}

}  // namespace

// A missing or unreadable argument gives 0, so a custom command should list its numbers in
// numericArgs to have them rejected while parsing.
float StepContext::Number(size_t index) const {
    return index < step.args.size() ? ParseNumber(step.args[index]).value_or(0.0f) : 0.0f;
}

// The fallback also covers text that is present but unreadable or out of range.
double StepContext::Seconds(size_t index, double absent) const {
    return index < step.args.size() ? ParseScenarioSeconds(step.args[index]).value_or(absent) : absent;
}

// Both ends of the range are allowed: 0 and kMaxScriptedSeconds itself are accepted.
std::optional<double> ParseScenarioSeconds(std::string_view text) {
    std::optional<double> seconds = ParseFiniteNumber(text);
    if (!seconds || *seconds < 0 || *seconds > kMaxScriptedSeconds) return std::nullopt;
    return seconds;
}

// An empty result means the time is valid, which is what Parse expects from a validator.
std::string CheckScenarioSeconds(std::string_view text, std::string_view what) {
    if (ParseScenarioSeconds(text)) return {};
    char limit[32];
    std::snprintf(limit, sizeof(limit), "%g", kMaxScriptedSeconds);
    return std::string(what) + " needs a time from 0 to " + limit + " seconds, got '" + std::string(text) + "'";
}

ScriptedInput& StepContext::pointer() const {
    return runner.pointer();
}

// Returns Failed so that a step can report and stop in one statement, "return c.Fail(...)".
StepStatus StepContext::Fail(int exitCode, const std::string& message) const {
    runner.Fail(step, exitCode, message);
    return StepStatus::Failed;
}

// A name already in use is replaced, built-ins included. Register before parsing, since Parse
// rejects steps it cannot find.
void Scenario::RegisterCommand(ScenarioCommand command) {
    std::string name = command.name;
    Commands()[name] = std::move(command);
}

// The pointer stays valid while other commands are added, because std::map does not move its
// entries.
const ScenarioCommand* Scenario::FindCommand(std::string_view name) {
    auto& commands = Commands();
    auto it = commands.find(name);
    return it == commands.end() ? nullptr : &it->second;
}

// Turns each line into a step and stops at the first problem, so a scenario with a mistake runs no
// steps at all. `error` may be null.
std::optional<Scenario> Scenario::Parse(std::string_view text, const std::string& name, std::string* error) {
    Scenario scenario;
    scenario.name = name;
    if (text.size() > kMaxFileBytes) {
        if (error)
            *error = name + ": " + std::to_string(text.size()) + " bytes, more than the " +
                     std::to_string(kMaxFileBytes) + " a scenario file may have";
        return std::nullopt;
    }
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& message) -> std::optional<Scenario> {
        if (error) *error = name + ":" + std::to_string(number) + ": " + message;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        // Files are read in binary mode, so Windows line ends still carry their '\r' here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        ScenarioStep step;
        step.line = number;
        // Skips blank lines and those whose first word starts with '#'. A '#' later in the line is
        // an ordinary argument: "tap 1 2 # x" has four and is rejected.
        if (!(words >> step.command) || step.command[0] == '#') continue;
        std::string word;
        while (words >> word) step.args.push_back(word);
        const ScenarioCommand* command = FindCommand(step.command);
        if (!command) return fail("unknown step '" + step.command + "'");
        int count = static_cast<int>(step.args.size());
        if (count < command->minArgs || count > command->maxArgs)
            return fail("expected '" + command->usage + "', got '" + line + "'");
        for (int i = 0; i < command->numericArgs && i < count; ++i)
            if (!ParseNumber(step.args[i]))
                return fail("'" + step.args[i] + "' is not a number (expected '" + command->usage + "')");
        // Runs after the count check, which is why validators can index their required arguments
        // directly.
        if (command->validate) {
            std::string problem = command->validate(step.args);
            if (!problem.empty()) return fail(problem);
        }
        scenario.steps.push_back(std::move(step));
    }
    return scenario;
}

std::optional<Scenario> Scenario::Load(const std::string& path, std::string* error) {
    std::error_code sizeError;
    auto size = std::filesystem::file_size(path, sizeError);
    // Checked before reading, so an oversized file is not loaded into memory. If the size cannot
    // be had, opening the file decides.
    if (!sizeError && size > kMaxFileBytes) {
        if (error)
            *error = path + ": " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxFileBytes) +
                     " a scenario file may have";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot read the scenario file";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The path becomes the scenario's name, so failures while running also point to path and line.
    return Parse(text.str(), path, error);
}

ScenarioRunner::ScenarioRunner(Scenario scenario, InputSystem& input, Engine& engine)
    : scenario_(std::move(scenario)), pointer_(input), engine_(engine) {}

// Records the result before asking the engine to quit. The steps here use exit code 1 for
// screenshots, 2 for an unknown step and 3 for a wrong scene.
void ScenarioRunner::Fail(const ScenarioStep& step, int exitCode, const std::string& message) {
    failed_ = true;
    exitCode_ = exitCode;
    failure_ = scenario_.name + ":" + std::to_string(step.line) + ": " + message;
    Debug::LogError(failure_);
    engine_.Quit();
}

// Runs steps until one is still running, fails or ends the frame, or a quit is requested. After
// "wait 0.5" is done, a following tap presses in the same call and releases in the next.
void ScenarioRunner::Advance() {
    double now = engine_.time().unscaledTime;
    // A step that finishes lets the next one start in the same frame; a guard stops runaway loops.
    for (int guard = 0; guard < 10000 && !finished(); ++guard) {
        const ScenarioStep& step = scenario_.steps[index_];
        const ScenarioCommand* command = Scenario::FindCommand(step.command);
        if (!command) {
            Fail(step, 2, "unknown step '" + step.command + "'");
            return;
        }
        if (!stepStarted_) {
            stepStarted_ = true;
            // A step's clock starts when it does, so overshoot is not made up: with 0.02-second
            // frames, two waits of 0.05 end at 0.06 and 0.12.
            stepStart_ = now;
            stepFrame_ = 0;
            stepPhase_ = 0;
        }
        StepContext context{*this, step, now - stepStart_, stepFrame_, stepPhase_};
        StepStatus status = command->run(context);
        if (status == StepStatus::Failed) return;
        if (status == StepStatus::Running) {
            // Counts the calls that returned Running, so c.frame is 0 only on a step's first call.
            ++stepFrame_;
            return;
        }
        ++index_;
        stepStarted_ = false;
        // Checked after the step is counted as done, so the next call starts with the following
        // step.
        if (engine_.quitRequested() || command->endsFrame) return;
    }
}

}  // namespace engine
