/*
 * Checks frame timing on a clock that moves only when told to, so that exact nanosecond values can
 * be compared. TickFrame() takes the work time since the last tick, turns it into fixed steps
 * through an accumulator and waits until the frame has lasted 1/60 s. TrueDelta is the work alone,
 * DeltaTime the frame including the wait. Named sections and scoped timings measure parts of a
 * frame, and the last test uses the real clock.
 */
#include "engine/core/EngineTime.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <vector>

using ENGINE::EngineTime;
using testsupport::ManualClock;

namespace {

constexpr std::int64_t ms = 1'000'000;
constexpr std::int64_t kFrame = 16'666'667;  // the first whole nanosecond after 1/60 s

// A started clock and its first (unmeasured) frame; then one frame per work time.
struct Frames {
    ManualClock clock;
    // Must stay below the clock, since members are built in order of declaration and this one is
    // given the clock.
    EngineTime time{clock};

    Frames()
    {
        time.Start();
        time.TickFrame();
    }
    void Work(std::int64_t ns)
    {
        clock.Advance(ns);
        time.TickFrame();
    }
};

}  // namespace

TEST(EngineTime, FirstFrameNeitherMeasuresNorWaits)
{
    ManualClock clock;
    EngineTime time(clock);
    time.Start();
    // These 50 ms must show up nowhere: they would otherwise count as three steps in the first
    // frame.
    clock.Advance(50 * ms);  // start-up work before the first frame
    time.TickFrame();
    EXPECT_TRUE(clock.waits.empty());
    EXPECT_EQ(time.Timing("DeltaTime"), 0);
    EXPECT_EQ(time.Timing("TrueDelta"), 0);
    EXPECT_EQ(time.GetStep(), 0u);
    EXPECT_EQ(time.GetDT(), 0.0);
}

TEST(EngineTime, StepsComeFromTheWorkTimeAndTheWaitFillsTheFrame)
{
    // Steps are paid from work time, and what is left is carried on: 12 + 5 = 17 ms gives one step
    // and leaves 0.33 ms, while 11 + 5 = 16 ms gives none. The number of steps is not capped, so 2
    // s gives 120. That row also needs the exact 1/60 s as step length: with kFrame, 120 steps
    // would take 2,000,000,040 ns and only 119 would fit.
    const struct {
        const char* what;
        std::vector<std::int64_t> work;  // per frame after the first
        std::int64_t trueDelta, deltaTime;
        unsigned steps;
        double accumulatorMs;
    } cases[] = {
        {"fast frame", {5 * ms}, 5 * ms, kFrame, 0, 5.0},
        {"fast frame after 12 ms owed", {12 * ms, 5 * ms}, 5 * ms, kFrame, 1, 17.0 - 16.6666666666},
        {"fast frame after 11 ms owed", {11 * ms, 5 * ms}, 5 * ms, kFrame, 0, 16.0},
        {"exactly one frame of work", {kFrame}, kFrame, kFrame, 1, 0.0},
        {"slow frame", {40 * ms}, 40 * ms, 40 * ms, 2, 40.0 - 2 * 16.6666666666},
        {"back from 2 s minimised", {2000 * ms}, 2000 * ms, 2000 * ms, 120, 0.0},
    };
    for (const auto& c : cases) {
        Frames f;
        for (std::int64_t work : c.work) f.Work(work);
        EXPECT_EQ(f.time.Timing("TrueDelta"), c.trueDelta) << c.what;
        EXPECT_EQ(f.time.Timing("DeltaTime"), c.deltaTime) << c.what;
        EXPECT_EQ(f.time.GetStep(), c.steps) << c.what;
        EXPECT_NEAR(f.time.GetAccumulator() / 1e6, c.accumulatorMs, 1e-3) << c.what;
    }
}

TEST(EngineTime, FastFramesOnlyAddUpToAStepOverSeveralFrames)
{
    Frames f;
    std::vector<unsigned> steps;
    for (int i = 0; i < 7; ++i) {
        f.Work(6 * ms);
        steps.push_back(f.time.GetStep());
    }
    // 6 ms of work a frame: a step falls due every third frame or so.
    EXPECT_EQ(steps, (std::vector<unsigned>{0, 0, 1, 0, 0, 1, 0}));
}

TEST(EngineTime, WorkTimeIsMeasuredFromTheEndOfTheLastTick)
{
    ManualClock clock;
    EngineTime time(clock);
    time.Start();
    time.TickFrame();
    clock.Advance(4 * ms);
    time.TickFrame();  // waits until 16.67 ms after the frame start
    ASSERT_EQ(clock.waits.size(), 1u);
    clock.Advance(3 * ms);
    time.TickFrame();
    // The second tick ended after a wait of about 12.67 ms. Were work measured from the start of
    // that frame, this would be 19.67 ms and not 3.
    EXPECT_EQ(time.Timing("TrueDelta"), 3 * ms) << "the previous wait is not work";
    EXPECT_EQ(time.Timing("DeltaTime"), kFrame);
}

TEST(EngineTime, GetDTIsInSeconds)
{
    Frames f;
    f.Work(2 * ms);
    EXPECT_NEAR(f.time.GetDT(), 1.0 / 60.0, 1e-6);
    f.Work(50 * ms);
    EXPECT_NEAR(f.time.GetDT(), 0.05, 1e-9);
}

TEST(EngineTime, NamedTimingsStartAtZeroAndSectionsStoreTheirLength)
{
    ManualClock clock;
    EngineTime time(clock);
    std::vector<std::string> keys;
    // The names come out sorted. This check has to run first, because asking Timing() for an
    // unknown name adds it, which the lines after it show.
    for (const auto& [key, value] : time.GetTimings()) {
        keys.push_back(key);
        EXPECT_EQ(value, 0) << key;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Audio", "Camera", "DeltaTime", "Editor", "Graphics", "Input", "Physics",
                                              "TrueDelta"}));

    EXPECT_EQ(time.Timing("Scene"), 0);  // a new name is added with 0
    EXPECT_EQ(time.GetTimings().size(), 9u);

    const struct {
        const char* key;
        std::int64_t length;
        double (EngineTime::*get)();
    } sections[] = {
        {"Input", 3 * ms, &EngineTime::GetInputTime},
        {"Graphics", 7 * ms, &EngineTime::GetGraphicsTime},
        {"Editor", 1 * ms, &EngineTime::GetEditorTime},
        {"Audio", 2 * ms, &EngineTime::GetAudioTime},
    };
    // There is one section start for all names. EndSection stores the time since the last
    // StartSection under the given key, so each section needs its own start.
    for (const auto& s : sections) {
        time.StartSection();
        clock.Advance(s.length);
        time.EndSection(s.key);
        EXPECT_EQ(time.Timing(s.key), s.length) << s.key;
        EXPECT_NEAR((time.*s.get)(), double(s.length) * 1e-9, 1e-12) << s.key;
    }
    time.StartSection();
    clock.Advance(4 * ms);
    time.EndPhysicsTiming();
    EXPECT_NEAR(time.GetPhysicsTime(), 0.004, 1e-12);
    EXPECT_EQ(time.Timing("Camera"), 0);

    std::int64_t now = 0;
    time.Now(now);
    EXPECT_EQ(now, clock.NowNs());
}

TEST(EngineTime, ScopedTimingsNestAndLeaveTheSectionAlone)
{
    ManualClock clock;
    EngineTime time(clock);
    time.StartSection();
    {
        // A scoped timing stores its length when it goes out of scope, so a value may only be read
        // after the closing brace: 2 + 3 + 1 = 6 ms for the outer one.
        const ENGINE::ScopedTiming scene("Scene", &time);
        clock.Advance(2 * ms);
        {
            const ENGINE::ScopedTiming physics("Physics", &time);
            clock.Advance(3 * ms);
        }
        EXPECT_EQ(time.Timing("Physics"), 3 * ms);
        clock.Advance(1 * ms);
    }
    EXPECT_EQ(time.Timing("Scene"), 6 * ms) << "the outer timing spans the inner one";
    clock.Advance(4 * ms);
    time.EndSection("Graphics");
    // The count is 6 + 4 = 10 ms. Had the inner timing moved the section start, it would be 3 + 1
    // + 4 = 8.
    EXPECT_EQ(time.Timing("Graphics"), 10 * ms) << "the section started before both";
}

TEST(EngineTime, GetInstanceMakesOneInstance)
{
    EngineTime* first = EngineTime::GetInstance();
    EXPECT_EQ(EngineTime::GetInstance(), first);
}

TEST(EngineTime, TheRealClockWaitsOutTheFrame)
{
    EngineTime time;
    time.Start();
    time.TickFrame();
    time.TickFrame();
    // Only a lower bound holds on a real clock, since a wait may last longer than asked.
    EXPECT_GE(time.Timing("DeltaTime"), kFrame);
    EXPECT_GE(time.GetDT(), 1.0 / 60.0);
}
