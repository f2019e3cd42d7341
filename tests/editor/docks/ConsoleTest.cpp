// The console dock on its 1920 x 1080 tile, headless: its buttons, the colour
// of each line, auto-scroll, and that only the entries in view are drawn.
#include "editor/docks/Console.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <set>
#include <string>

#include "editor/Editor.h"
#include "editor/EditorLayout.h"
#include "engine/core/EngineLog.h"
#include "support/gui/GuiDriver.h"
#include "support/gui/GuiQueries.h"
#include "support/gui/HeadlessGui.h"

using namespace ENGINE;
using testsupport::GuiItem;

namespace {

// ImGui names a child window after its parent and appends an id, so this is the beginning of the
// name and is matched as a prefix.
constexpr const char* kRegion = "CONSOLE/ScrollingRegion";

// The log is a global that every console shares, so it is emptied before and after each test. The
// fixture draws one real dock through the driver, and the tests change the log or the dock between
// frames and then look at what was drawn.
class ConsoleDock : public ::testing::Test {
protected:
    void SetUp() override { EngineLog.clear(); }
    void TearDown() override { EngineLog.clear(); }

    void Draw() { DrawDockWindow(DockIndex::Console, console, EditorLayout(1920, 1080)[DockIndex::Console]); }

    // Null until the dock has been drawn once, because the child window does not exist before.
    // AtBottom uses the result unchecked and therefore needs a frame first.
    ImGuiWindow* Region() const
    {
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
            if (std::string_view(window->Name).starts_with(kRegion)) return window;
        return nullptr;
    }
    bool AtBottom() const { return Region()->Scroll.y >= Region()->ScrollMax.y; }

    // The GUI comes before the console and the driver, so it is created first and destroyed last.
    // The driver's lambda uses both.
    testsupport::HeadlessGui gui{1920.0f, 1080.0f};
    Console console;
    testsupport::GuiDriver driver{[this] { gui.Frame([this] { Draw(); }); }};
};

const std::uint32_t kRed = testsupport::PackColour(1.0f, 0.4f, 0.4f, 1.0f);

}  // namespace

TEST_F(ConsoleDock, ButtonsAppendTheCannedEntriesAndClearEmptiesTheLog)
{
    // The driver finds items by what a frame has drawn, so one frame has to run before the first
    // click.
    driver.Frame();
    ASSERT_TRUE(driver.Click("CONSOLE", "Error"));
    ASSERT_TRUE(driver.Click("CONSOLE", "Error"));
    EXPECT_EQ(EngineLog,
              (std::vector<std::string>{"[Error 0] Default Error Message.", "[Error 0] Default Error Message."}));

    ASSERT_TRUE(driver.Click("CONSOLE", "Log"));
    ASSERT_EQ(EngineLog.size(), 3u);
    EXPECT_EQ(EngineLog.back(), "Sample Log Message.\n  Logging~\n  Logging~");
    driver.Frame();
    const GuiItem* sample = driver.Find(kRegion, EngineLog.back());
    ASSERT_NE(sample, nullptr);
    // The message holds two line breaks, so a single item three text lines high shows that it was
    // not split into three entries.
    EXPECT_FLOAT_EQ(sample->Height(), 3.0f * ImGui::GetTextLineHeight()) << "one entry of three rows";

    ASSERT_TRUE(driver.Click("CONSOLE", "Clear"));
    EXPECT_TRUE(EngineLog.empty());
    ASSERT_TRUE(driver.Click("CONSOLE", "Clear"));  // on an empty log: nothing
    EXPECT_TRUE(EngineLog.empty());
    EXPECT_TRUE(driver.ItemsIn(kRegion).empty());
}

TEST_F(ConsoleDock, LinesHoldingAnErrorMarkAreRedAndAllLinesShowAsWritten)
{
    const struct {
        const char* line;
        bool red;
    } cases[] = {
        {"Tag already exist.", false},
        {"x [Error 3] y", true},
        {"[Error 0] Default Error Message.", true},
        {"[error", false},
        {"%s %n %d", false},  // never read as a format
        {"100% %s done", false},
        {"name##hidden", false},  // never read as a label
    };
    for (const auto& c : cases) ConsoleLog(c.line);
    driver.Frame(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const GuiItem* item = driver.Find(kRegion, c.line);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(testsupport::TextColourOf(*item), c.red ? kRed : testsupport::PlainTextColour());
        // The last argument keeps CalcTextSize from dropping what follows "##". For "name##hidden"
        // the expected width is that of all twelve characters, and an item drawn as a label would
        // be as narrow as "name".
        EXPECT_FLOAT_EQ(item->Width(), ImGui::CalcTextSize(c.line, nullptr, false).x) << "every character drawn";
    }
}

TEST_F(ConsoleDock, AutoScrollFollowsTheEndOnlyWhileTheViewIsAtTheBottom)
{
    for (int i = 0; i < 200; ++i) ConsoleLog("line " + std::to_string(i));
    driver.Frame(3);
    // If all lines fitted, the scroll range would be 0 and AtBottom would hold without any
    // scrolling. This makes sure that the 200 lines overflow.
    ASSERT_GT(Region()->ScrollMax.y, 0.0f);
    EXPECT_TRUE(AtBottom());

    ConsoleLog("newest");
    // ImGui derives the scroll range from the content measured in the frame before, so a new line
    // needs a second frame to be followed.
    driver.Frame(2);
    EXPECT_TRUE(AtBottom());
    EXPECT_NE(driver.Find(kRegion, "newest"), nullptr) << "the new line scrolled into view";

    // Scrolled up by hand, the view stays while lines arrive.
    const GuiItem* line = driver.Find(kRegion, "newest");
    // A positive wheel value scrolls up, away from the end.
    driver.Wheel(line->CentreX(), line->CentreY(), 5.0f);
    driver.Frame();
    const float scrolled = Region()->Scroll.y;
    ASSERT_LT(scrolled, Region()->ScrollMax.y);
    for (int i = 0; i < 20; ++i) ConsoleLog("more " + std::to_string(i));
    driver.Frame(3);
    // Exact equality is meant: the twenty new lines lengthen the range, but the offset itself must
    // not be touched.
    EXPECT_EQ(Region()->Scroll.y, scrolled);
    EXPECT_EQ(driver.Find(kRegion, "more 19"), nullptr);

    // Without auto-scroll the view stays at the bottom's old place too.
    driver.ScrollTo(kRegion, Region()->ScrollMax.y);
    driver.Frame(2);
    ASSERT_TRUE(AtBottom());
    // Switched off after the view has reached the bottom, so what follows differs from the first
    // half of the test in this option alone. The offset stays while twenty lines extend the range,
    // and the old bottom is no longer the end.
    console.autoScroll = false;
    for (int i = 0; i < 20; ++i) ConsoleLog("quiet " + std::to_string(i));
    driver.Frame(2);
    EXPECT_FALSE(AtBottom());
}

TEST_F(ConsoleDock, TheOptionsMenuTogglesAutoScroll)
{
    driver.Frame();
    ASSERT_TRUE(driver.Click("CONSOLE", "Options"));
    const GuiItem* box = driver.Find("", "Auto-scroll");
    ASSERT_NE(box, nullptr) << "the menu is open";
    // The menu is a window of its own, so its name is taken from the item just found.
    ASSERT_TRUE(driver.Click(box->window, "Auto-scroll"));
    EXPECT_FALSE(console.autoScroll);
}

TEST_F(ConsoleDock, AHundredThousandEntriesDrawOnlyThoseInViewEachWhereItWouldBe)
{
    // Every hundredth entry three rows high.
    std::vector<std::size_t> firstRow;
    // Counts the rows so far, which gives each entry's first row. Entry 0 has three rows, so entry
    // 1 starts at row 3. Entry 100 starts at row 102 and entry 101 at row 105. In the end there
    // are 102000 rows.
    std::size_t rows = 0;
    for (int i = 0; i < 100000; ++i) {
        std::string line = "entry " + std::to_string(i);
        if (i % 100 == 0) line += "\n  second\n  third";
        firstRow.push_back(rows);
        // Has to come before the move below, which leaves the string without a dependable value.
        rows += Console::RowsOf(line);
        EngineLog.push_back(std::move(line));
    }
    driver.Frame(2);
    const float rowHeight = ImGui::GetTextLineHeight();
    ImGuiWindow* region = Region();
    EXPECT_NEAR(region->ContentSize.y, float(rows) * rowHeight, 1.0f) << "the content is as high as every row";

    driver.ScrollTo(kRegion, region->ScrollMax.y / 2.0f);
    console.autoScroll = false;
    driver.Frame(2);
    // ImGui's start position already includes the scroll offset, so it lies far above the window
    // here. Adding a row's offset to it gives that row's place on screen.
    const float top = region->DC.CursorStartPos.y;  // where row 0 is on screen now
    const float viewTop = region->InnerClipRect.Min.y;
    const float viewBottom = region->InnerClipRect.Max.y;
    // Makes sure that the view is well away from the start, where a wrong offset for the skipped
    // entries would not show.
    ASSERT_GT(region->Scroll.y, 1000.0f);

    std::set<int> drawn;
    for (const GuiItem& item : driver.ItemsIn(kRegion)) {
        // Skips the six characters of "entry ". The conversion stops at a line break, so the
        // three-row label of entry 100 gives 100 as well.
        const int index = std::stoi(item.label.substr(6));
        drawn.insert(index);
        EXPECT_NEAR(item.y0, top + float(firstRow[std::size_t(index)]) * rowHeight, 0.5f) << index;
    }
    std::set<int> inView;
    for (int i = 0; i < 100000; ++i) {
        const float y0 = top + float(firstRow[std::size_t(i)]) * rowHeight;
        const float y1 = y0 + float(Console::RowsOf(EngineLog[std::size_t(i)])) * rowHeight;
        // An entry counts as soon as a part of it is inside, so a three-row entry cut by the edge
        // is in view. One that merely touches the edge is not.
        if (y1 > viewTop && y0 < viewBottom) inView.insert(i);
    }
    // Two empty sets would be equal, so the comparison below means something only if this holds.
    EXPECT_FALSE(inView.empty());
    EXPECT_EQ(drawn, inView);
}

TEST_F(ConsoleDock, RowIndexFollowsALogThatShrinksOrIsClearedElsewhere)
{
    for (int i = 0; i < 50; ++i) ConsoleLog("old " + std::to_string(i));
    driver.Frame(2);
    // The log is changed behind the console's back. Row positions kept from the fifty old lines
    // would be wrong for the single new entry.
    EngineLog.clear();
    ConsoleLog("one\ntwo");
    driver.Frame(2);
    const GuiItem* item = driver.Find(kRegion, "one\ntwo");
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->Height(), 2.0f * ImGui::GetTextLineHeight());
    EXPECT_EQ(driver.ItemsIn(kRegion).size(), 1u);

    // Cleared and refilled past the old length between two frames.
    for (int i = 0; i < 60; ++i) EngineLog.push_back(i == 0 ? "a\nb\nc" : "x");
    EngineLog.erase(EngineLog.begin());
    EngineLog.insert(EngineLog.begin(), "first");
    EngineLog[1] = "z\nz";
    driver.Frame(2);
    // The log held one entry, sixty were added, the first was replaced by "first", and the
    // three-row entry became "z\nz". That leaves 61 entries: one row, two rows and 59 single ones,
    // 62 rows in all.
    EXPECT_NEAR(Region()->ContentSize.y, float(1 + 2 + 59) * ImGui::GetTextLineHeight(), 1.0f);
}

// A line break at the very end opens no row, so "a\n" has one and "a\n\n" has two. An empty text
// still takes one row.
TEST(ConsoleRows, RowsAreTheTextRowsTheGuiLaysOut)
{
    const struct {
        const char* text;
        std::size_t rows;
    } cases[] = {{"", 1}, {"a", 1}, {"a\nb", 2}, {"a\n", 1}, {"\n", 1}, {"a\n\n", 2}, {"a\nb\nc", 3}};
    testsupport::HeadlessGui gui;
    // Measuring text needs the current font, so this half runs inside a frame. It checks the table
    // against ImGui itself, and the loop after it checks RowsOf against the same table.
    gui.Frame([&] {
        for (const auto& c : cases)
            EXPECT_FLOAT_EQ(ImGui::CalcTextSize(c.text).y, float(c.rows) * ImGui::GetTextLineHeight()) << c.text;
    });
    for (const auto& c : cases) EXPECT_EQ(Console::RowsOf(c.text), c.rows) << c.text;
}

TEST(ConsoleLifetime, TheLogGreetsFromStartAndTheConsoleEmptiesItWhenItGoes)
{
    // Under CTest each test runs in a process of its own, where the log is as
    // the program started it; other tests of this program empty it.
    if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) GTEST_SKIP() << "needs a process of its own";
    ASSERT_FALSE(EngineLog.empty());
    EXPECT_EQ(EngineLog.front(), "Welcome to Torvel Engine!");
    {
        // The inner block ends the console's life before the log is looked at again.
        Console console;
    }
    EXPECT_TRUE(EngineLog.empty());
}
