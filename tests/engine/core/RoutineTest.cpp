// Routines: waits in game time and real time, frame points, nesting, stopping and delayed calls.
#include "support/TestEngine.h"

#include "engine/core/Time.h"

using namespace engine;

namespace {

// A behaviour offers coroutines that wait in different ways and log events, several of them tagged
// with the frame number on which they resumed, so the tests can check the exact frame as well as
// the order. Calling such a method only makes the coroutine; StartCoroutine on the owner, or an
// awaiting parent routine, runs it. Frames last 0.1 s, so the waits translate directly into frame
// counts.
class Runner : public Behaviour {
public:
    std::vector<std::string> events;
    int fired = 0;
    void Fire() { ++fired; }
    // Invoke takes a string, so Fire can be called by name only because it is entered in this
    // table.
    static void Methods(MethodTable& t) { t.Add("Fire", &Runner::Fire); }

    Coroutine IWaitGame(float s) {
        co_await WaitForSeconds(s);
        events.push_back("game@" + std::to_string(Time::frameCount()));
    }
    Coroutine IWaitReal(float s) {
        co_await WaitForSecondsRealtime(s);
        events.push_back("real@" + std::to_string(Time::frameCount()));
    }
    Coroutine ICount() {
        for (int i = 0; i < 3; ++i) {
            events.push_back("tick" + std::to_string(i) + "@" + std::to_string(Time::frameCount()));
            // The wait follows the event, so the routine still suspends once after tick2 and ends
            // on the next frame without logging.
            co_await NextFrame{};
        }
    }
    Coroutine IEndOfFrame() {
        co_await WaitForEndOfFrame{};
        events.push_back("end@" + std::to_string(Time::frameCount()));
    }
    Coroutine IFixed() {
        co_await WaitForFixedUpdate{};
        events.push_back("fixed@" + std::to_string(Time::frameCount()));
    }
    Coroutine IChild() {
        events.push_back("child start");
        co_await WaitForSeconds(0.2f);
        events.push_back("child end@" + std::to_string(Time::frameCount()));
    }
    Coroutine IParent() {
        events.push_back("parent start");
        // The child runs up to its own first wait before the parent suspends, so "child start" is
        // logged in the same step as "parent start".
        co_await IChild();
        events.push_back("parent end@" + std::to_string(Time::frameCount()));
    }
    // The flag is read through the pointer on later frames, so the caller's bool must live as long
    // as the routine.
    Coroutine IUntil(bool* flag) {
        WaitUntil raised([flag] { return *flag; });
        co_await raised;
        events.push_back("until@" + std::to_string(Time::frameCount()));
    }
    Coroutine IForever() {
        while (true) {
            events.push_back("loop");
            co_await NextFrame{};
        }
    }
    Coroutine IDeactivateSelf() {
        events.push_back("before");
        // Deactivation stops the routine but cannot interrupt code that is already running.
        // Execution carries on to the next co_await and is never resumed from there.
        gameObject()->SetActive(false);
        events.push_back("after, same step");
        co_await NextFrame{};
        events.push_back("never");
    }
};

class RoutineTest : public test::EngineTest {
protected:
    void SetUp() override {
        frameTime = 0.1f;
        EngineTest::SetUp();
        runner = GameObject::Create("Runner")->AddComponent<Runner>();
    }
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    Time::SetTimeScale(0.5f);
    runner->StartCoroutine(runner->IWaitGame(0.3f));  // 0.05 game s per frame: due at frame 6
    runner->StartCoroutine(runner->IWaitReal(0.3f));  // 0.1 real s per frame: due at frame 3
    Step(7);
    // The real time wait was started second but comes first, because the time scale of 0.5 doubles
    // the frames that the game time wait needs.
    EXPECT_EQ(runner->events, (std::vector<std::string>{"real@3", "game@6"}));
}

TEST_F(RoutineTest, RoutineRunsToItsFirstWaitAtOnceAndResumesOncePerFrame) {
    runner->StartCoroutine(runner->ICount());
    // Tagged with frame 0 because the body ran inside StartCoroutine, before the first Step.
    EXPECT_EQ(runner->events, (std::vector<std::string>{"tick0@0"}));
    Step(3);
    EXPECT_EQ(runner->events, (std::vector<std::string>{"tick0@0", "tick1@1", "tick2@2"}));
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrameAndFixedWaitsForAPhysicsStep) {
    Step();
    runner->StartCoroutine(runner->IEndOfFrame());
    runner->StartCoroutine(runner->IFixed());
    Step();
    // The end of frame routine was started first, but the physics step comes earlier in a frame.
    // Both resume in frame 2, as one Step was taken before they started.
    EXPECT_EQ(runner->events, (std::vector<std::string>{"fixed@2", "end@2"}));
}

TEST_F(RoutineTest, AwaitingAChildResumesTheParentInTheFrameTheChildEnds) {
    runner->StartCoroutine(runner->IParent());
    // The child's 0.2 s end at frame 2. The third Step would expose a parent that resumed a frame
    // late, as "parent end@3".
    Step(3);
    EXPECT_EQ(runner->events,
              (std::vector<std::string>{"parent start", "child start", "child end@2", "parent end@2"}));
}

TEST_F(RoutineTest, WaitUntilIsCheckedEachFrame) {
    bool flag = false;
    runner->StartCoroutine(runner->IUntil(&flag));
    Step(2);
    // Raised between frames 2 and 3, so the check made during frame 3 is the first to see it.
    flag = true;
    Step();
    EXPECT_EQ(runner->events, (std::vector<std::string>{"until@3"}));
}

TEST_F(RoutineTest, StopOneStopAllAndDeactivationEndRoutines) {
    Routine a = runner->StartCoroutine(runner->IForever());
    Step();
    runner->StopCoroutine(a);
    EXPECT_EQ(a.status(), RoutineStatus::Stopped);
    runner->events.clear();
    Step();
    EXPECT_TRUE(runner->events.empty());

    runner->StartCoroutine(runner->IForever());
    runner->StartCoroutine(runner->IForever());
    runner->StopAllCoroutines();
    // Each routine logged "loop" as it started, before it was stopped, so those entries are
    // dropped first.
    runner->events.clear();
    Step();
    EXPECT_TRUE(runner->events.empty());

    runner->StartCoroutine(runner->IDeactivateSelf());
    Step(2);
    EXPECT_EQ(runner->events, (std::vector<std::string>{"before", "after, same step"}));
    // The runner is still inactive from the routine above, and the handle returned for a refused
    // start tests false.
    EXPECT_FALSE(runner->StartCoroutine(runner->ICount())) << "refused on an inactive object";
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
    Routine r = runner->StartCoroutine(runner->IForever());
    Object::Destroy(runner->gameObject());
    Step();
    EXPECT_EQ(r.status(), RoutineStatus::Stopped);
}

TEST_F(RoutineTest, InvokeCallsByNameAfterTheDelayAndRepeatsUntilCancelled) {
    runner->Invoke("Fire", 0.25f);
    EXPECT_TRUE(runner->IsInvoking("Fire"));
    // After two frames the time is 0.2 s, short of the 0.25 s delay; the third frame reaches 0.3 s
    // and fires.
    Step(2);
    EXPECT_EQ(runner->fired, 0);
    Step(1);
    EXPECT_EQ(runner->fired, 1);
    EXPECT_FALSE(runner->IsInvoking("Fire"));

    runner->InvokeRepeating("Fire", 0.1f, 0.2f);
    Step(5);  // due at 0.4, 0.6, 0.8 (time reaches 0.8 at the 5th frame)
    // One call from the single Invoke plus three repeats.
    EXPECT_EQ(runner->fired, 4);
    runner->CancelInvoke("Fire");
    Step(5);
    EXPECT_EQ(runner->fired, 4);

    runner->Invoke("NoSuchOperation", 0);
    // No Step is needed, as the unknown name is reported by the Invoke call itself.
    EXPECT_TRUE(Logged("NoSuchOperation"));
}

}  // namespace
