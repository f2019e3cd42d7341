#pragma once
// Paces the game at 60 frames a second, counts the fixed 1/60 s steps due each
// frame, and keeps the named timings (nanoseconds) the profiler and scripts read.
#include "engine/core/ProcessWide.h"
#include "platform/Clock.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace ENGINE {

class EngineTime {
public:
    // The fixed step and the frame cap, in nanoseconds.
    static constexpr double FrameLength = 16666666.6666;
    // The same step in seconds as game time advances by it: scripts, physics
    // and animation move on by this much per step or per frame, never by
    // measured time. 0.016666, a hair under 1/60, is the value the game was
    // tuned with.
    static constexpr float kFixedStep = 0.016666f;

    explicit EngineTime(platform::Clock& clock = platform::SystemClock());

    // The process-wide instance, created on first use; DestroyInstance frees it
    // (the next GetInstance makes a new one).
    static EngineTime* GetInstance();
    static void DestroyInstance();

    // Replaces the clock (tests drive frames with a hand-set one).
    void SetClock(platform::Clock& clock) { m_clock = &clock; }

    // Stamps the current and frame-start times once before the first frame.
    void Start();

    // First thing every frame: measure the previous frame's work, wait out the
    // rest of 1/60 s, and count the steps due from the work time.
    void TickFrame();

    double GetDT();  // "DeltaTime" in seconds
    unsigned GetStep() const { return m_steps; }
    double GetInputTime();  // the timings below, in seconds
    double GetGraphicsTime();
    double GetPhysicsTime();
    double GetEditorTime();
    double GetAudioTime();

    // Sections: start, do the work, end under a key. They share one pair of
    // stamps, so they must not nest; ScopedTiming can.
    void StartSection();
    void EndSection(const std::string& key);
    void EndPhysicsTiming() { EndSection("Physics"); }

    // A timing by name; a name not seen before is added with 0.
    std::int64_t& Timing(const std::string& key) { return m_timings[key]; }
    const std::map<std::string, std::int64_t>& GetTimings() const { return m_timings; }

    void Now(std::int64_t& out) { out = m_clock->NowNs(); }
    double GetAccumulator() const { return m_accumulator; }

private:
    double Seconds(const std::string& key) { return double(m_timings[key]) * 1e-9; }

    platform::Clock* m_clock;
    bool m_firstFrame = true;
    double m_accumulator = 0.0;
    unsigned m_steps = 0;
    std::int64_t m_currentTime = 0;
    std::int64_t m_frameStart = 0;
    std::int64_t m_sectionEnd = 0;
    std::int64_t m_sectionStart = 0;
    std::map<std::string, std::int64_t> m_timings;

    static ProcessWide<EngineTime> s_instance;
};

// Times the scope it lives in and stores the length under key in EngineTime's
// timings when it ends. Each one keeps its own start stamp, so timings may
// nest (the physics step inside the scene update) and none disturbs the
// shared section stamps. key must outlive the timing (a literal).
class ScopedTiming {
public:
    explicit ScopedTiming(std::string_view key, EngineTime* time = EngineTime::GetInstance()) : m_time(time), m_key(key)
    {
        m_time->Now(m_start);
    }
    ~ScopedTiming()
    {
        std::int64_t end = 0;
        m_time->Now(end);
        m_time->Timing(std::string(m_key)) = end - m_start;
    }
    ScopedTiming(const ScopedTiming&) = delete;
    ScopedTiming& operator=(const ScopedTiming&) = delete;

private:
    EngineTime* m_time;
    std::string_view m_key;
    std::int64_t m_start = 0;
};

}  // namespace ENGINE
