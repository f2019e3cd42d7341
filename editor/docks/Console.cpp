#include "editor/docks/Console.h"

#include <imgui.h>

#include <algorithm>
#include <climits>

#include "editor/GuiHooks.h"
#include "editor/Widgets.h"
#include "engine/core/EngineLog.h"

namespace ENGINE {

namespace {

const ImVec4 kErrorColour(1.0f, 0.4f, 0.4f, 1.0f);
constexpr const char* kSampleEntry = "Sample Log Message.\n  Logging~\n  Logging~";

}  // namespace

Console::~Console() { Clear(); }

void Console::Clear()
{
    EngineLog.clear();
    m_rowStarts.assign(1, 0);
}

std::size_t Console::RowsOf(const std::string& entry)
{
    const std::size_t breaks = std::size_t(std::count(entry.begin(), entry.end(), '\n'));
    const bool endsWithBreak = !entry.empty() && entry.back() == '\n';
    return std::max<std::size_t>(1, breaks + (endsWithBreak ? 0 : 1));
}

void Console::CountRows()
{
    std::size_t counted = m_rowStarts.size() - 1;
    const bool shrunk = EngineLog.size() < counted;
    const bool lastChanged =
        !shrunk && counted > 0 && RowsOf(EngineLog[counted - 1]) != m_rowStarts[counted] - m_rowStarts[counted - 1];
    if (shrunk || lastChanged) {
        m_rowStarts.assign(1, 0);
        counted = 0;
    }
    m_rowStarts.reserve(EngineLog.size() + 1);
    for (std::size_t i = counted; i < EngineLog.size(); ++i)
        m_rowStarts.push_back(m_rowStarts.back() + RowsOf(EngineLog[i]));
}

void Console::Draw()
{
    if (ImGui::BeginMenuBar()) {
        const bool options = ImGui::BeginMenu("Options");
        ProbeItem("Options");
        if (options) {
            ImGui::Checkbox("Auto-scroll", &autoScroll);
            ProbeItem("Auto-scroll");
            ImGui::EndMenu();
        }
        ImGui::EndMenuBar();
    }

    if (ButtonItem("Clear")) Clear();
    ImGui::SameLine();
    if (ButtonItem("Error")) ConsoleLog(ErrorMessageTable[0]);
    ImGui::SameLine();
    if (ButtonItem("Log")) ConsoleLog(kSampleEntry);
    ImGui::Separator();

    // Full width, the height left minus 10 pixels.
    ImGui::BeginChild("ScrollingRegion", ImVec2(0.0f, -10.0f), false, ImGuiWindowFlags_HorizontalScrollbar);
    // Measured before this frame's entries: a user who scrolled up keeps the view.
    const bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY();
    DrawEntries();
    if (autoScroll && atBottom) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
    ImGui::Separator();
}

void Console::DrawEntries()
{
    CountRows();
    const std::size_t entries = m_rowStarts.size() - 1;
    const std::size_t rows = std::min<std::size_t>(m_rowStarts.back(), INT_MAX);
    const float rowHeight = ImGui::GetTextLineHeight();
    const float left = ImGui::GetCursorScreenPos().x;

    // Rows touch, so an entry of n rows is n rows high and every row of the
    // region has the same height: the clipper works on rows, and each entry
    // goes where it would be with every entry drawn.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.0f));
    ImGuiListClipper clipper;
    clipper.Begin(int(rows), rowHeight);
    while (clipper.Step()) {
        const std::size_t firstRow = std::size_t(clipper.DisplayStart);
        const std::size_t endRow = std::size_t(clipper.DisplayEnd);
        // The entry that holds the first row in view.
        std::size_t entry =
            std::size_t(std::upper_bound(m_rowStarts.begin(), m_rowStarts.end() - 1, firstRow) - m_rowStarts.begin()) -
            1;
        for (; entry < entries && m_rowStarts[entry] < endRow; ++entry) {
            const std::string& line = EngineLog[entry];
            ImGui::SetCursorScreenPos(ImVec2(left, clipper.StartPosY + float(m_rowStarts[entry]) * rowHeight));
            const bool error = line.find("[Error") != std::string::npos;
            if (error) ImGui::PushStyleColor(ImGuiCol_Text, kErrorColour);
            TextItem(line);
            if (error) ImGui::PopStyleColor();
        }
    }
    ImGui::PopStyleVar();
}

}  // namespace ENGINE
