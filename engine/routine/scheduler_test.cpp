/*
 * Checks when the scheduler resumes, ends and destroys routines, with a hand-fed clock so no test
 * sleeps. Small coroutines are started on a fresh scheduler, and the test then advances frames and
 * looks at what ran. Coroutine code moves only inside Start or a resume pass, so the state between
 * two calls is fixed and can be compared exactly. Results come back through references to the
 * test's own variables or through the captured log.
 */
#include "engine/routine/scheduler.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.hpp"

namespace engine {
namespace {

// Drives the scheduler the way the frame loop does: one call per frame.
struct Driver {
    Scheduler s;
    SchedulerClock c;
    // Physics steps come first, then the after-update pass, then the end of the frame. The
    // scheduler compares waits against its own copy of the clock, so SetClock must come before the
    // passes, and again for each physics step.
    void Frame(double dt = 0.1, int fixedSteps = 0) {
        c.frame++;
        c.gameTime += dt;
        c.realTime += dt;
        s.SetClock(c);
        for (int i = 0; i < fixedSteps; ++i) {
            c.fixedStep++;
            s.SetClock(c);
            s.ResumeAfterFixedStep();
        }
        s.ResumeAfterUpdate();
        s.ResumeEndOfFrame();
    }
};

// Uses one wait per phase, so the log shows which pass resumed it.
Routine Steps(std::vector<std::string>& log) {
    log.push_back("start");
    co_await NextFrame();
    log.push_back("frame");
    co_await WaitForEndOfFrame();
    log.push_back("end");
    co_await WaitForFixedUpdate();
    log.push_back("fixed");
}

TEST(Scheduler, RunsSynchronouslyToTheFirstWaitThenByPhase) {
    Driver d;
    std::vector<std::string> log;
    d.s.Start(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    d.Frame();
    // One frame gives two entries: the after-update pass logs "frame" and begins the end-of-frame
    // wait, which the last pass of the same frame then ends.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "frame", "end"}));
    d.Frame(0.1, 0);
    // This frame had no physics step, so the third wait holds and the log stays at three entries.
    EXPECT_EQ(log.size(), 3u);
    d.Frame(0.1, 1);
    EXPECT_EQ(log.back(), "fixed");
    EXPECT_EQ(d.s.RunningCount(), 0);
}

Routine Seconds(double s, bool& done, bool real = false) {
    if (real) co_await WaitForSecondsRealtime(s);
    else co_await WaitForSeconds(s);
    done = true;
}

TEST(Scheduler, GameSecondsFollowGameTimeAndRealSecondsDoNot) {
    Driver d;
    bool game = false, real = false;
    d.s.Start(Seconds(1.0, game));
    d.s.Start(Seconds(1.0, real, true));
    // Time scale 0: game time stands still, real time goes on.
    for (int i = 0; i < 20; ++i) {
        // Twenty rounds of 0.1 bring real time to about 2 s, past the 1 s wait, while game time
        // stays at 0. Frame is not used here because it advances both times together.
        d.c.frame++;
        d.c.realTime += 0.1;
        d.s.SetClock(d.c);
        d.s.ResumeAfterUpdate();
    }
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    // Three frames of 0.25 give 0.75 game seconds, still short of 1.0. The fourth reaches exactly
    // 1.0, as 0.25 has no rounding error, so a wait must end when its deadline is reached, not
    // only once it is passed.
    for (int i = 0; i < 3; ++i) d.Frame(0.25);
    EXPECT_FALSE(game);
    d.Frame(0.25);
    EXPECT_TRUE(game);
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child");
    co_await NextFrame();
    log.push_back("child done");
}
Task<int> Answer() {
    co_await NextFrame();
    co_return 42;
}
// Each awaited task is a temporary that lives until its co_await expression ends, which keeps the
// inner coroutine frame alive across its wait.
Routine Parent(std::vector<std::string>& log) {
    co_await Child(log);
    log.push_back("parent");
    int v = co_await Answer();
    log.push_back(std::to_string(v));
}

TEST(Scheduler, NestedTasksRunToTheirEndAndYieldValues) {
    Driver d;
    std::vector<std::string> log;
    d.s.Start(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"child"}));
    d.Frame();
    // When Child ends, its final awaiter switches straight back to Parent, so "parent" is logged
    // in the same pass. Answer then begins a new wait, which is why "42" needs a second frame.
    EXPECT_EQ(log, (std::vector<std::string>{"child", "child done", "parent"}));
    d.Frame();
    EXPECT_EQ(log.back(), "42");
}

// Lives in a coroutine frame as a local, so its count goes up when that frame is destroyed, even
// if the body never reaches its end.
struct Tracker {
    int* destroyed;
    ~Tracker() { ++*destroyed; }
};
Routine Forever(int& ticks, int& destroyed) {
    Tracker t{&destroyed};
    for (;;) {
        co_await NextFrame();
        ++ticks;
    }
}

TEST(Scheduler, StoppedRoutineNeverContinuesAndIsDestroyed) {
    Driver d;
    int ticks = 0, destroyed = 0;
    auto h = d.s.Start(Forever(ticks, destroyed), 7);
    d.Frame();
    EXPECT_EQ(ticks, 1);
    d.s.Stop(h);
    EXPECT_FALSE(d.s.IsRunning(h));
    // Checked before another frame runs: a routine stopped while it is suspended is destroyed
    // inside Stop itself.
    EXPECT_EQ(destroyed, 1);
    d.Frame();
    EXPECT_EQ(ticks, 1);

    d.s.Start(Forever(ticks, destroyed), 7);
    d.s.Start(Forever(ticks, destroyed), 8);
    d.s.StopAll(7);
    d.Frame();
    EXPECT_EQ(ticks, 2);  // only owner 8's routine ticked
}

// Takes the handle by reference because it is known only after Start returns. The first wait lets
// Start return and the test store the handle before Stop reads it.
Routine StopsItself(Scheduler& s, RoutineHandle& self, bool& after) {
    co_await NextFrame();
    s.Stop(self);
    // Stop does not unwind a routine that is running, so the body gets as far as this wait and is
    // never resumed from it.
    co_await NextFrame();
    after = true;
}

TEST(Scheduler, RoutineMayStopItselfWhileRunning) {
    Driver d;
    RoutineHandle self;
    bool after = false;
    self = d.s.Start(StopsItself(d.s, self, after));
    d.Frame();
    d.Frame();
    EXPECT_FALSE(after);
    EXPECT_EQ(d.s.RunningCount(), 0);
}

Routine Cancellable(bool& done, CancellationToken t) {
    co_await WaitForSeconds(10, t);
    done = true;
}

TEST(Scheduler, CancelledTaskEndsAtItsWait) {
    Driver d;
    CancellationTokenSource cts;
    bool a = false, b = false;
    // Two ways to cancel with one source: here the token belongs to the wait itself, while below
    // Run ties it to the whole task, whose own wait has no token.
    d.s.Start(Cancellable(a, cts.Token()));
    d.s.Run(Seconds(10, b), cts.Token());
    cts.Cancel();
    // 200 frames of 0.1 make 20 s, twice the wait, so both flags would be set if cancelling had
    // not ended the tasks.
    for (int i = 0; i < 200; ++i) d.Frame();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(d.s.RunningCount(), 0);
}

Routine Until(int& counter, bool& done) {
    co_await WaitUntil([&] { return counter >= 3; });
    done = true;
}

TEST(Scheduler, WaitUntilChecksOncePerFrame) {
    Driver d;
    int counter = 0;
    bool done = false;
    d.s.Start(Until(counter, done));
    // The counter is 1, 2 and 3 at the three checks, so the flag is still false at the start of
    // each round and turns true only in the third frame.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(done);
        ++counter;
        d.Frame();
    }
    EXPECT_TRUE(done);
}

// The condition is true from the start, yet the awaiter always suspends, so the increment shows
// which pass first checked it.
Routine WaitTrue(int& resumed) {
    co_await WaitUntil([] { return true; });
    ++resumed;
}

Routine StartsAnotherAfterAFrame(Scheduler& s, int& resumed) {
    co_await NextFrame();
    s.Start(WaitTrue(resumed));
}

Routine Short() { co_await NextFrame(); }

// The new routine's condition is already true, so only the rule about the pass it was started in
// can hold it back. Both slot cases must give the same timing.
TEST(Scheduler, ARoutineStartedDuringAResumePassWaitsForTheNextPassWhateverItsSlot) {
    // A true WaitUntil begun before the pass (in Update) resumes in it.
    {
        Driver d;
        int resumed = 0;
        d.s.Start(WaitTrue(resumed));
        d.Frame();
        EXPECT_EQ(resumed, 1);
    }
    for (bool freedSlotFirst : {false, true}) {
        SCOPED_TRACE(freedSlotFirst ? "reuses a freed slot" : "takes a new slot");
        Driver d;
        int resumed = 0;
        d.s.Start(StartsAnotherAfterAFrame(d.s, resumed));
        // A slot after the starter's, freed before the pass, is what the new routine gets.
        if (freedSlotFirst) d.s.Stop(d.s.Start(Short()));
        // The first frame resumes the starter, which starts the new routine in the middle of the
        // pass. The count must stay 0 until the second frame.
        d.Frame();
        EXPECT_EQ(resumed, 0);
        d.Frame();
        EXPECT_EQ(resumed, 1);
    }
}

// Waits once so that the exception is thrown during a resume pass and not inside Start.
Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST(Scheduler, ExceptionEndsOnlyThatRoutineAndIsLogged) {
    Driver d;
    LogCapture cap;
    d.s.Start(Throws());
    // Frame must return normally: the exception is reported to the log and does not travel on into
    // the frame loop.
    d.Frame();
    EXPECT_TRUE(cap.ContainsError("boom"));
    EXPECT_EQ(d.s.RunningCount(), 0);
}

}  // namespace
}  // namespace engine
