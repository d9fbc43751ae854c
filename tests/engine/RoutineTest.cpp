/*
 * Checks how routines started on a component run, wait and end, and how an event copes with
 * listeners removed while it is raised. A routine runs inside StartRoutine up to its first wait,
 * and the frames pumped by Frames then resume it. Its life follows the owning object: hiding or
 * destroying that object ends it, disabling the component does not. The fixture gives each routine
 * test a fresh Counter, whose ticks and finished flag show how far a routine got.
 */
#include <gtest/gtest.h>

#include "engine/Event.h"
#include "support/RuntimeFixture.h"

using namespace rf;

namespace {

class Counter : public Component {
  public:
    int ticks = 0;
    bool finished = false;
    Routine CountGame(float wait) {
        co_await WaitSeconds{wait};
        finished = true;
    }
    Routine CountReal(float wait) {
        co_await WaitRealSeconds{wait};
        finished = true;
    }
    // Counts before waiting, so the first tick falls inside StartRoutine: n frames later ticks is
    // n + 1.
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    // Never suspends, so it is over before StartRoutine returns.
    Routine AtOnce() {
        finished = true;
        co_return;
    }
    // Waits before counting, so ticks equals the number of physics steps taken.
    Routine PerStep() {
        for (;;) {
            co_await WaitFixedStep{};
            ++ticks;
        }
    }
};

class Routines : public test::RuntimeTest {
  protected:
    Counter* counter = nullptr;
    void SetUp() override { counter = scene().CreateObject("c")->AddComponent<Counter>(); }
};

}  // namespace

TEST_F(Routines, RunAtOnceToTheFirstWait) {
    counter->StartRoutine(counter->Forever());
    EXPECT_EQ(counter->ticks, 1);
    Frames(3);
    EXPECT_EQ(counter->ticks, 4);
}

TEST_F(Routines, GameTimeWaitsStandStillAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
    auto* other = scene().CreateObject("d")->AddComponent<Counter>();
    counter->StartRoutine(counter->CountGame(0.5f));
    other->StartRoutine(other->CountReal(0.5f));
    Time::Get().SetTimeScale(0);
    // 60 frames are one second of real time, twice the wait, yet no game time passes.
    Frames(60);
    EXPECT_FALSE(counter->finished);
    EXPECT_TRUE(other->finished);
    Time::Get().SetTimeScale(1);
    // 0.5 s is 30 frames; one more absorbs rounding.
    Frames(31);
    EXPECT_TRUE(counter->finished);
}

TEST_F(Routines, HidingTheOwnerStopsThem) {
    RoutineId id = counter->StartRoutine(counter->Forever());
    counter->gameObject().SetActive(false);
    EXPECT_FALSE(counter->IsRoutineRunning(id));
    // Showing the object again does not revive the routine: ticks keeps the 1 from its start.
    counter->gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(counter->ticks, 1);
}

TEST_F(Routines, DisablingOnlyTheComponentDoesNotStopThem) {
    counter->StartRoutine(counter->Forever());
    counter->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(counter->ticks, 3);
}

TEST_F(Routines, StopAllLeavesOtherComponentsAndDelayedCalls) {
    auto* other = counter->gameObject().AddComponent<Counter>();
    other->StartRoutine(other->Forever());
    counter->StartRoutine(counter->Forever());
    bool invoked = false;
    counter->Invoke([&] { invoked = true; }, 0.1f);
    // Only counter's own routines stop. The other component on the same object goes on (1 + 10
    // ticks), and so does counter's delayed call, due well within the 10 frames.
    counter->StopAllRoutines();
    Frames(10);
    EXPECT_EQ(counter->ticks, 1);
    EXPECT_EQ(other->ticks, 11);
    EXPECT_TRUE(invoked);
}

TEST_F(Routines, FixedStepWaitsFollowPhysicsSteps) {
    Time::Get().fixedDeltaTime = 0.02f;
    counter->StartRoutine(counter->PerStep());
    Frames(10, 0.05f);  // 0.5 s: 25 steps
    EXPECT_EQ(counter->ticks, 25);
    // At scale 0 no physics steps run, so a routine waiting for one stays where it is.
    Time::Get().SetTimeScale(0);
    Frames(10, 0.05f);
    EXPECT_EQ(counter->ticks, 25);
}

TEST_F(Routines, DestroyingTheOwnerEndsThemAndDelayedCalls) {
    counter->StartRoutine(counter->Forever());
    bool invoked = false;
    counter->Invoke([&] { invoked = true; }, 0.1f);
    Destroy(&counter->gameObject());
    // Longer than the 0.1 s delay, so the call would have run if it had outlived its owner.
    Frames(20);
    EXPECT_FALSE(invoked);
    EXPECT_EQ(scene().RunningRoutineCount(), 0);
}

TEST_F(Routines, ARoutineThatHidesItsOwnObjectEndsSafely) {
    struct SelfHider : Component {
        bool after = false;
        Routine Run() {
            co_await NextFrame{};
            // The routine is still executing when this ends it, so its frame must last until the
            // next wait, from which it is never resumed.
            gameObject().SetActive(false);
            co_await NextFrame{};
            after = true;
        }
    };
    auto* h = scene().CreateObject("h")->AddComponent<SelfHider>();
    h->StartRoutine(h->Run());
    Frames(5);
    EXPECT_FALSE(h->after);
    EXPECT_EQ(scene().RunningRoutineCount(), 0);
}

TEST(Events, ListenerRemovingItselfAndOthers) {
    Event<int> e;
    int a = 0, b = 0, c = 0;
    // Only the addresses serve as keys; the values are never read.
    int keyA, keyB, keyC;
    e.Add(&keyA, [&](int v) {
        a += v;
        e.Remove(&keyA);
        e.Remove(&keyB);  // b is removed before its turn: it must not run
    });
    e.Add(&keyB, [&](int v) { b += v; });
    e.Add(&keyC, [&](int v) { c += v; });
    e.Raise(2);
    e.Raise(3);
    // a hears only the first raise (2), while c hears both (2 + 3) although the list changed
    // during the first.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 5);
    Event<> empty;
    empty.Raise();  // nothing listens: nothing happens
}

namespace {
TEST_F(Routines, ARoutineThatEndsInItsFirstRunGivesNoIdAndLeavesNothingRunning) {
    RoutineId id = counter->StartRoutine(counter->AtOnce());
    EXPECT_TRUE(counter->finished);
    // A false id tells the caller that there is nothing left to stop.
    EXPECT_FALSE(id);
    EXPECT_EQ(scene().RunningRoutineCount(), 0);
    // Later frames must not try to resume the finished routine.
    Frames(2);
}
}  // namespace
