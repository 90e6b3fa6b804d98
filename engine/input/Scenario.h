// Scenario files: timed input steps that play a run of the game by themselves (--script FILE).
//
//   # comment
//   wait S                  wait S seconds (unscaled game time)
//   tap X Y                 press at (X, Y) for one frame, then release
// (each input step takes at least one frame; the other steps run on in the same frame)
//   press X Y | move X Y | release
//   drag X1 Y1 X2 Y2 S      press at 1, move to 2 over S seconds, hold a frame there, release
//   key NAME                press and release a key ("Escape" is the device back key)
//   screenshot FILE         write the next frame to a PNG
//   expect-scene NAME       stop with exit code 3 unless the active scene is NAME
//   quit                    end the run (exit code 0)
// Coordinates are screen pixels, origin bottom-left; times are seconds from 0 to kMaxScriptedSeconds.
// A malformed line is reported as "FILE:LINE: problem" and the run stops with exit code 2 before it
// starts. Other modules add steps with Scenario::RegisterCommand (for example steps that name scene
// objects).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/ScriptedInput.h"

namespace engine {

class Engine;
class ScenarioRunner;

struct ScenarioStep {
    int line = 0;
    std::string command;
    std::vector<std::string> args;
};

enum class StepStatus { Running, Done, Failed };

// What a running step sees each frame.
struct StepContext {
    ScenarioRunner& runner;
    const ScenarioStep& step;
    double elapsed = 0;  // seconds since the step began
    int frame = 0;       // frames since the step began (0 on its first frame)
    int& phase;          // free for the step's own progress
    // The argument as a number (checked when the file was read).
    float Number(size_t index) const;
    // The argument as a time (checked with CheckSeconds when the file was read), or `absent` when the
    // step has no such argument.
    double Seconds(size_t index, double absent) const;
    ScriptedInput& pointer() const;
    // Stops the run with this exit code and message; returns Failed for `return ctx.Fail(...)`.
    StepStatus Fail(int exitCode, const std::string& message) const;
};

struct ScenarioCommand {
    std::string name;
    std::string usage;  // "tap X Y": shown when a line is malformed
    int minArgs = 0;
    int maxArgs = 0;
    int numericArgs = 0;  // the first N arguments must be finite numbers
    // Extra argument checks at load time: an error text, or empty when fine.
    std::function<std::string(const std::vector<std::string>&)> validate;
    std::function<StepStatus(StepContext&)> run;
    // Input steps end their frame when done, so the game sees each one before the next step acts.
    bool endsFrame = false;
};

// A time in a scenario step, read the same way when the file is read and when the step runs: a
// finite number of seconds from 0 to kMaxScriptedSeconds.
std::optional<double> ParseScenarioSeconds(std::string_view text);
// For ScenarioCommand::validate: the problem with the time `text` given for `what`, or "" when fine.
std::string CheckScenarioSeconds(std::string_view text, std::string_view what);

class Scenario {
public:
    // The largest scenario file read, in bytes (a long scenario has a few thousand lines).
    static constexpr size_t kMaxFileBytes = 1u << 20;

    // Adds (or replaces) a step kind for every scenario read afterwards.
    static void RegisterCommand(ScenarioCommand command);
    static const ScenarioCommand* FindCommand(std::string_view name);

    // nullopt and "NAME:LINE: problem" in `error` when a line is malformed.
    static std::optional<Scenario> Parse(std::string_view text, const std::string& name, std::string* error);
    static std::optional<Scenario> Load(const std::string& path, std::string* error);

    std::string name;
    std::vector<ScenarioStep> steps;
};

class ScenarioRunner {
public:
    ScenarioRunner(Scenario scenario, InputSystem& input, Engine& engine);
    // Runs steps until one has to wait; call once per frame before InputSystem::BeginFrame.
    void Advance();

    bool finished() const { return index_ >= scenario_.steps.size() || failed_; }
    bool failed() const { return failed_; }
    int exitCode() const { return exitCode_; }
    const std::string& failure() const { return failure_; }
    const Scenario& scenario() const { return scenario_; }
    ScriptedInput& pointer() { return pointer_; }
    Engine& engine() { return engine_; }

    // Writes the next drawn frame to `path`; calls `done` once written (or failed). Set by the program.
    std::function<void(const std::string& path, std::function<void(bool ok, const std::string& error)> done)>
        screenshot;

    // Stops the run: logs "NAME:LINE: message", quits the engine and keeps `exitCode`.
    void Fail(const ScenarioStep& step, int exitCode, const std::string& message);

private:
    Scenario scenario_;
    ScriptedInput pointer_;
    Engine& engine_;
    size_t index_ = 0;
    double stepStart_ = 0;
    int stepFrame_ = 0;
    int stepPhase_ = 0;
    bool stepStarted_ = false;
    bool failed_ = false;
    int exitCode_ = 0;
    std::string failure_;
};

}  // namespace engine
