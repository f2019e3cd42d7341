/*
 * Shows the engine clock's measurements as two frame rates, a histogram and a table. DrawHistogram
 * computes m_shares and DrawTimings only prints them, so the histogram has to come first.
 */
#include "editor/docks/Profiler.h"

#include <imgui.h>

#include "editor/GuiHooks.h"
#include "editor/Widgets.h"
#include "engine/core/EngineTime.h"

namespace ENGINE {

namespace {

// Must keep the order of SystemTimes, since names and times meet only by row.
constexpr const char* kSystemNames[Profiler::SystemCount] = {"0. Editor", "1. Graphics", "2. Input", "3. Physics",
                                                             "4. Audio"};

// The systems' times in seconds, in share order.
std::array<double, Profiler::SystemCount> SystemTimes(EngineTime& time)
{
    return {time.GetEditorTime(), time.GetGraphicsTime(), time.GetInputTime(), time.GetPhysicsTime(),
            time.GetAudioTime()};
}

}  // namespace

void Profiler::Draw()
{
    EngineTime& time = *EngineTime::GetInstance();
    // A zero delta (no frame measured yet) gives inf: shown as it is, nothing fails.
    TextItemF("Fixed FPS: %f", 1.0 / time.GetDT());
    // The count is in nanoseconds: 16000000 becomes 0.016 s, shown as 62.5.
    TextItemF("True FPS: %f", 1.0 / (double(time.Timing("TrueDelta")) * 1e-9));
    DrawHistogram();
    DrawTimings();
}

void Profiler::DrawHistogram()
{
    EngineTime& time = *EngineTime::GetInstance();
    const double delta = time.GetDT();
    const std::array<double, SystemCount> times = SystemTimes(time);
    // 0.004 s of a 0.016 s frame gives 25. Shares are not clamped: one above 100 fills its bar,
    // while the table prints it in full.
    for (int i = 0; i < SystemCount; ++i) m_shares[std::size_t(i)] = float(100.0 * times[std::size_t(i)] / delta);
    ImGui::PlotHistogram("##Histogram", m_shares.data(), SystemCount, 0, nullptr, 0.0f, 100.0f, ImVec2(250.0f, 100.0f));
    ProbeItem("##Histogram");
}

void Profiler::DrawTimings()
{
    const std::array<double, SystemCount> times = SystemTimes(*EngineTime::GetInstance());
    // Filled column by column; the rows line up because each column writes five lines.
    ImGui::Columns(3, "###dt", true);
    ImGui::AlignTextToFramePadding();
    for (const char* name : kSystemNames) TextItem(name);
    ImGui::NextColumn();
    for (const double seconds : times) TextItemF("%f", seconds);
    ImGui::NextColumn();
    for (const float share : m_shares) {
        TextItemF("%f", double(share));
        ImGui::SameLine();
        TextItem("%");
    }
    // Back to one column, so the separator spans the dock.
    ImGui::Columns(1);
    ImGui::Separator();
}

}  // namespace ENGINE
