// The profiler dock, headless: the rates and every system's share of the frame,
// the same in the histogram and in the table, and a clean frame before the
// clock has measured one.
#include "editor/docks/Profiler.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "editor/Editor.h"
#include "editor/EditorLayout.h"
#include "engine/core/EngineTime.h"
#include "support/gui/GuiDriver.h"
#include "support/gui/HeadlessGui.h"

using namespace ENGINE;
using testsupport::GuiItem;

namespace {

// Draws the profiler dock alone in a headless 1920 x 1080 GUI and checks it against timings the
// tests choose. Each test first writes the timings into the shared EngineTime, then runs frames
// through the driver, and last compares the items drawn in "PROFILER" with the shares the dock
// itself reports. The timings must be set before the frame that is to show them.
class ProfilerDock : public ::testing::Test {
protected:
    // EngineTime is one instance for the whole process, so it is dropped here to keep one test's
    // timings out of the next.
    void TearDown() override { EngineTime::DestroyInstance(); }

    // All times are whole nanoseconds; the systems come in the order of the keys below, which is
    // also the table's row order.
    void SetTimings(std::int64_t delta, std::int64_t trueDelta, const std::array<std::int64_t, 5>& systems)
    {
        EngineTime* time = EngineTime::GetInstance();
        time->Timing("DeltaTime") = delta;
        time->Timing("TrueDelta") = trueDelta;
        const char* keys[] = {"Editor", "Graphics", "Input", "Physics", "Audio"};
        for (std::size_t i = 0; i < 5; ++i) time->Timing(keys[i]) = systems[i];
    }

    // The texts of the table's columns, in drawing order.
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        for (const GuiItem& item : driver.ItemsIn("PROFILER")) labels.push_back(item.label);
        return labels;
    }

    // Six decimals, as the dock prints its numbers: 250'000 ns gives "0.000250".
    static std::string F(double value)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%f", value);
        return text;
    }

    testsupport::HeadlessGui gui{1920.0f, 1080.0f};
    Profiler profiler;
    // The callback uses gui and profiler, so both are declared, and thus built, before the driver.
    testsupport::GuiDriver driver{[this] {
        gui.Frame(
            [this] { DrawDockWindow(DockIndex::Profiler, profiler, EditorLayout(1920, 1080)[DockIndex::Profiler]); });
    }};
};

}  // namespace

TEST_F(ProfilerDock, SharesAreEachSystemsTimeOverTheFrameInTheHistogramAndTheTable)
{
    const std::array<std::int64_t, 5> systems = {1'000'000, 4'000'000, 500'000, 2'000'000, 250'000};
    SetTimings(16'666'667, 8'000'000, systems);
    driver.Frame();

    const std::vector<std::string> labels = Labels();
    // Two rates, the histogram, then the three columns: names, times, shares each followed by "%".
    ASSERT_EQ(labels.size(), 3u + 5u + 5u + 10u);
    EXPECT_EQ(labels[0], "Fixed FPS: " + F(1.0 / 0.016666667));
    EXPECT_EQ(labels[1], "True FPS: " + F(1.0 / 0.008));
    EXPECT_EQ(labels[2], "##Histogram");
    const char* names[] = {"0. Editor", "1. Graphics", "2. Input", "3. Physics", "4. Audio"};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        // Graphics, for example: 0.004 s of 0.016666667 s is about 24 per cent.
        const double share = 100.0 * double(systems[i]) * 1e-9 / 0.016666667;
        EXPECT_NEAR(profiler.Shares()[i], share, 1e-4);
        EXPECT_EQ(labels[3 + i], names[i]);
        EXPECT_EQ(labels[8 + i], F(double(systems[i]) * 1e-9));
        // Compared with the dock's own value, since the tolerance above could still change the
        // last printed decimals.
        EXPECT_EQ(labels[13 + 2 * i], F(double(profiler.Shares()[i]))) << "the bars' value";
        EXPECT_EQ(labels[14 + 2 * i], "%");
    }

    const std::vector<GuiItem> items = driver.ItemsIn("PROFILER");
    const GuiItem& histogram = items[2];
    EXPECT_FLOAT_EQ(histogram.Width(), 250.0f);
    EXPECT_FLOAT_EQ(histogram.Height(), 100.0f);
    for (std::size_t i = 0; i < 5; ++i) {
        // The per-cent sign sits on its share's line, right after it; the columns run left to right.
        const GuiItem& share = items[13 + 2 * i];
        const GuiItem& sign = items[14 + 2 * i];
        EXPECT_FLOAT_EQ(sign.y0, share.y0);
        EXPECT_GT(sign.x0, share.x1 - 0.5f);
        EXPECT_LT(items[3 + i].x1, items[8 + i].x0);
        // For the first row, items[7] is the last name, not a time.
        if (i > 0) {
            EXPECT_GT(items[8 + i].y0, items[7 + i].y0) << "times one under another";
        }
        EXPECT_LT(items[8 + i].x1, share.x0);
    }
}

TEST_F(ProfilerDock, BeforeTheFirstMeasuredFrameRatesAreInfiniteAndSharesUndefinedAndNothingFails)
{
    // With a zero delta, Editor's share is 0 / 0, not a number, and Graphics' is 3'000'000 / 0,
    // infinite.
    SetTimings(0, 0, {0, 3'000'000, 0, 0, 0});
    driver.Frame(3);
    const std::vector<std::string> labels = Labels();
    ASSERT_EQ(labels.size(), 23u);
    EXPECT_EQ(labels[0], "Fixed FPS: inf");
    EXPECT_EQ(labels[1], "True FPS: inf");
    EXPECT_TRUE(std::isnan(profiler.Shares()[0]));
    EXPECT_TRUE(std::isinf(profiler.Shares()[1]));
    // ImGui sets Valid once a frame has been rendered, so the last frame was completed.
    EXPECT_TRUE(ImGui::GetDrawData()->Valid);
}
