/*
 * Splits the literal at its commas into owned strings and hands them out by index behind a range
 * check.
 */
#include "editor/NameTable.h"

namespace ENGINE {

NameTable::NameTable(std::string_view literal)
{
    for (;;) {
        const std::size_t comma = literal.find(',');
        // Empty pieces are kept: "A,,B" gives three entries, and an empty literal gives one empty
        // entry.
        m_names.emplace_back(literal.substr(0, comma));
        if (comma == std::string_view::npos) break;
        literal.remove_prefix(comma + 1);
    }
}

const char* NameTable::operator[](int index) const
{
    if (index < 0 || index >= Size()) return "";
    return m_names[std::size_t(index)].c_str();
}

}  // namespace ENGINE
