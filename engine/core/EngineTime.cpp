#include "engine/core/EngineTime.h"

#include <cmath>

namespace ENGINE {

ProcessWide<EngineTime> EngineTime::s_instance;

EngineTime::EngineTime(platform::Clock& clock)
    : m_clock(&clock), m_timings{{"DeltaTime", 0}, {"TrueDelta", 0}, {"Graphics", 0}, {"Physics", 0},
                                 {"Input", 0},     {"Editor", 0},    {"Camera", 0},   {"Audio", 0}}
{
}

EngineTime* EngineTime::GetInstance() { return s_instance.Get(); }

void EngineTime::DestroyInstance() { s_instance.Destroy(); }

void EngineTime::Start()
{
    m_currentTime = m_clock->NowNs();
    m_frameStart = m_currentTime;
}

void EngineTime::TickFrame()
{
    if (m_firstFrame) {
        // Nothing to measure yet, so no wait either.
        m_firstFrame = false;
    } else {
        m_currentTime = m_clock->NowNs();
        m_timings["DeltaTime"] = m_currentTime - m_frameStart;
        m_timings["TrueDelta"] = m_timings["DeltaTime"];
        // The wait may end late, never early: DeltaTime is at least one frame.
        const auto frameEnd = m_frameStart + std::int64_t(std::ceil(FrameLength));
        do {
            m_clock->WaitUntil(frameEnd);
            m_currentTime = m_clock->NowNs();
            m_timings["DeltaTime"] = m_currentTime - m_frameStart;
        } while (double(m_timings["DeltaTime"]) < FrameLength);
    }

    // Steps come from the work time alone (before the wait), so a fast frame
    // owes less than one step.
    m_steps = 0;
    m_accumulator += double(m_timings["TrueDelta"]);
    while (m_accumulator >= FrameLength) {
        m_accumulator -= FrameLength;
        ++m_steps;
    }
    m_frameStart = m_clock->NowNs();
}

double EngineTime::GetDT() { return Seconds("DeltaTime"); }
double EngineTime::GetInputTime() { return Seconds("Input"); }
double EngineTime::GetGraphicsTime() { return Seconds("Graphics"); }
double EngineTime::GetPhysicsTime() { return Seconds("Physics"); }
double EngineTime::GetEditorTime() { return Seconds("Editor"); }
double EngineTime::GetAudioTime() { return Seconds("Audio"); }

void EngineTime::StartSection() { m_sectionStart = m_clock->NowNs(); }

void EngineTime::EndSection(const std::string& key)
{
    m_sectionEnd = m_clock->NowNs();
    m_timings[key] = m_sectionEnd - m_sectionStart;
}

}  // namespace ENGINE
