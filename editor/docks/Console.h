#pragma once
// The "CONSOLE" dock: the engine log, lines holding "[Error" in red, with Clear,
// two sample buttons and auto-scroll. Only the entries in view are drawn, so a
// frame costs the same with ten lines or a hundred thousand.
#include <cstddef>
#include <string>
#include <vector>

#include "editor/Dock.h"

namespace ENGINE {

class Console final : public Dock {
public:
    Console() = default;
    // Empties the log, as the engine's shutdown expects.
    ~Console() override;

    void Draw() override;

    // Destroys every line of the log.
    void Clear();

    // The number of text rows an entry takes (its line breaks plus one, a
    // trailing break adding no row), as the GUI lays the text out.
    static std::size_t RowsOf(const std::string& entry);

    bool autoScroll = true;

private:
    void DrawEntries();
    // Brings the row index up to date with the log: appended entries are
    // counted once; a log that shrank, or whose last counted entry changed, is
    // counted again from the start.
    void CountRows();

    // m_rowStarts[i] is the first row of entry i; the last element is the
    // total, so there is one more element than counted entries.
    std::vector<std::size_t> m_rowStarts{0};
};

}  // namespace ENGINE
