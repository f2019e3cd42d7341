#pragma once
// The "PROFILER" dock: the frame rates and how the measured frame divides among
// the editor, graphics, input, physics and audio, as a histogram and a table.
#include <array>

#include "editor/Dock.h"

namespace ENGINE {

class Profiler final : public Dock {
public:
    // The systems in the order of the shares, the bars and the table's rows.
    static constexpr int SystemCount = 5;

    void Draw() override;
    // Computes the shares and plots them as five bars from 0 to 100.
    void DrawHistogram();
    // The names, times in seconds and shares in per cent, in three columns.
    void DrawTimings();

    // Each system's time as a percentage of "DeltaTime", as last drawn. Before
    // the clock has measured a frame, "DeltaTime" is 0 and they are inf or NaN.
    const std::array<float, SystemCount>& Shares() const { return m_shares; }

private:
    std::array<float, SystemCount> m_shares{};
};

}  // namespace ENGINE
