// Scenario files: malformed lines are reported with their line numbers, and a script drives the
// pointer into a scene exactly as its steps say.
#include <filesystem>
#include <fstream>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Scenario.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

TEST(ScenarioParse, MalformedLinesNameTheirLineAndProblem) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\ntap 10\n", "s.txt:2: expected 'tap X Y', got 'tap 10'"},
        {"# start\n\njump 3\n", "s.txt:3: unknown step 'jump'"},
        {"drag 0 0 10 ten 1\n", "s.txt:1: 'ten' is not a number"},
        {"wait -2\n", "s.txt:1: wait needs a time from 0 to 86400 seconds, got '-2'"},
        // Times that would never end, or that no number type holds.
        {"wait inf\n", "s.txt:1: wait needs a time from 0 to 86400 seconds"},
        {"wait 1e38\n", "s.txt:1: wait needs a time from 0 to 86400 seconds"},
        {"drag 0 0 1 1 nan\n", "s.txt:1: drag needs a time from 0 to 86400 seconds"},
        {"key Banana\n", "s.txt:1: unknown key 'Banana'"},
        {"quit now\n", "s.txt:1: expected 'quit'"},
        {"tap 1e9999 3\n", "s.txt:1: '1e9999' is not a number"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Scenario::Parse(c.text, "s.txt", &error)) << c.text;
        // rfind with position 0 matches only at the very start, so this is a prefix test. That
        // lets a case leave off the end of the message, as "wait inf" does with its "got" part.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    }
    std::string error;
    // One byte over the limit, 1048577 against 1048576. The text is a single long comment line, so
    // nothing but its size can make it fail.
    EXPECT_FALSE(Scenario::Parse(std::string(Scenario::kMaxFileBytes + 1, '#'), "big.txt", &error));
    EXPECT_NE(error.find("big.txt: 1048577 bytes, more than the 1048576"), std::string::npos) << error;
    auto ok = Scenario::Parse("# comment\r\n  tap 1 2  \r\nexpect-scene Intro\nscreenshot a.png\n", "s.txt",
                              &error);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(ok->steps.size(), 3u);
    EXPECT_EQ(ok->steps[0].line, 2);
    EXPECT_EQ(ok->steps[0].args, (std::vector<std::string>{"1", "2"}));
}

// Records the pointer as the game sees it in Update, one line per frame that has something to say.
class PointerRecorder : public Behaviour {
public:
    // Each entry holds the time in seconds, what happened and the rounded position, as in "0.25
    // down 100,200".
    std::vector<std::string> lines;
    void Update() override {
        std::string what;
        if (Input::pointerDown())
            what = "down";
        else if (Input::pointerUp())
            what = "up";
        else if (Input::pointerHeld())
            what = "held";
        // A key press alone also makes a line, with the position the pointer was left at: "2.25
        // back 100,0" after the drag that ended at 100,0.
        if (Input::GetKeyDown(KeyCode::Escape)) what += "back";
        // Quiet frames leave no entry, so a wait shows up only as a gap between the times of two
        // lines.
        if (what.empty()) return;
        Vector2 p = Input::pointerPosition();
        char text[96];
        std::snprintf(text, sizeof(text), "%.2f %s %.0f,%.0f", Time::time(), what.c_str(), p.x, p.y);
        lines.push_back(text);
    }
};

// Plays a script inside a running engine. Start() parses the text, hands the steps to a runner and
// hooks that runner into the engine's input polling, after which each test drives the frames
// itself with Run() or Step().
class ScenarioRun : public test::EngineTest {
protected:
    void SetUp() override {
        // Quarter-second frames make "wait 0.5" last two frames. 0.25 is also exact in binary, so
        // the summed times print without rounding noise.
        frameTime = 0.25f;
        EngineTest::SetUp();
    }
    void Start(const std::string& text) {
        std::string error;
        auto scenario = Scenario::Parse(text, "run.txt", &error);
        ASSERT_TRUE(scenario) << error;
        runner = std::make_unique<ScenarioRunner>(std::move(*scenario), input, engine());
        // The runner goes first so that what a step pushes is taken up by BeginFrame in the same
        // frame; the other way round the game would see every step one frame late.
        engine().pollInput = [this] {
            runner->Advance();
            input.BeginFrame(Time::unscaledDeltaTime());
        };
    }
    void TearDown() override {
        // The hook captures this fixture, so it is taken off before the base tears down and before
        // the runner and the input are destroyed.
        engine().pollInput = nullptr;
        EngineTest::TearDown();
    }
    // Declared before the runner, which is built on it: members are destroyed in reverse order, so
    // the input outlives the runner.
    InputSystem input;
    std::unique_ptr<ScenarioRunner> runner;
};

TEST_F(ScenarioRun, DrivesThePointerAsTheStepsSay) {
    // The recorder has to exist before the run starts, or it would miss the press in the first
    // frame.
    auto* recorder = GameObject::Create("Recorder")->AddComponent<PointerRecorder>();
    Start(
        "tap 100 200\n"
        "wait 0.5\n"
        "drag 0 0 100 0 0.5\n"
        "key Escape\n"
        "press 5 5\nmove 6 7\nwait 0.25\nrelease\n"
        "quit\n");
    // 100 frames is only a ceiling against a script that never ends; the quit step stops the run
    // well before it.
    engine().Run(100);
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_EQ(runner->exitCode(), 0);
    EXPECT_TRUE(runner->finished());
    // Each input step takes its own frame (0.25 s each), so the game sees every press and move.
    EXPECT_EQ(recorder->lines,
              (std::vector<std::string>{"0.25 down 100,200", "0.50 up 100,200",  // tap: one frame held
                                        "1.25 down 0,0", "1.50 held 50,0",       // drag halfway after 0.25 s
                                        "1.75 held 100,0", "2.00 up 100,0",  // a frame at the end, release
                                        "2.25 back 100,0",                   // key
                                        "2.75 down 5,5", "3.00 held 6,7", "3.25 held 6,7", "3.50 up 6,7"}));
}

TEST_F(ScenarioRun, ExpectSceneStopsWithExitCodeThreeOnAnotherScene) {
    Start("expect-scene TestScene\nwait 0.25\nexpect-scene SelectScene\ntap 1 1\n");
    int64_t frames = engine().Run(50);
    EXPECT_EQ(runner->exitCode(), 3);
    EXPECT_TRUE(runner->failed());
    EXPECT_EQ(runner->failure(), "run.txt:3: expected scene SelectScene, the active scene is TestScene");
    EXPECT_TRUE(Logged("run.txt:3: expected scene SelectScene"));
    EXPECT_EQ(frames, 2);
}

TEST_F(ScenarioRun, ScreenshotWaitsForTheRendererAndFailsWithoutOne) {
    Start("screenshot a.png\nscreenshot b.png\n");
    std::vector<std::string> asked;
    std::function<void(bool, const std::string&)> pending;
    runner->screenshot = [&](const std::string& path, auto done) {
        asked.push_back(path);
        // The callback is kept and not called, so the screenshot stays in progress until the test
        // answers it by hand.
        pending = std::move(done);
    };
    Step();
    // Only a.png has been asked for: the second step must not start while the first is unanswered.
    ASSERT_EQ(asked, std::vector<std::string>{"a.png"});
    pending(true, "");
    Step();
    ASSERT_EQ(asked.size(), 2u);
    pending(false, "disk full");
    Step();
    EXPECT_EQ(runner->exitCode(), 1);
    EXPECT_NE(runner->failure().find("run.txt:2: screenshot b.png could not be written"), std::string::npos);
}

TEST_F(ScenarioRun, OtherModulesCanAddSteps) {
    int seen = 0;
    Scenario::RegisterCommand({"poke", "poke NAME", 1, 1, 0, {}, [&seen](StepContext& c) {
                                   // A wrong argument would add 100 and a second call another 1,
                                   // so a total of 1 proves one call with "Button".
                                   seen += c.step.args[0] == "Button" ? 1 : 100;
                                   return StepStatus::Done;
                               }});
    Start("poke Button\nquit\n");
    engine().Run(10);
    EXPECT_EQ(seen, 1);
}

TEST(ScenarioLoad, MissingFileIsReported) {
    std::string error;
    EXPECT_FALSE(Scenario::Load("/nonexistent/script.txt", &error));
    // The path stands alone, without a line number, since no line was ever read.
    EXPECT_EQ(error, "/nonexistent/script.txt: cannot read the scenario file");
}

}  // namespace
