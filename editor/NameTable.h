#pragma once
// A fixed list of names written as one comma-separated literal ("A,B,C"), split
// once when the table is made and held for the rest of the run. Kept as a
// function-local static, the split happens on the first call that needs it.
#include <string>
#include <string_view>
#include <vector>

namespace ENGINE {

class NameTable {
public:
    explicit NameTable(std::string_view literal);

    // Entry index as a zero-terminated text that stays valid for the table's
    // life; "" for an index outside the table.
    const char* operator[](int index) const;
    int Size() const { return int(m_names.size()); }

private:
    std::vector<std::string> m_names;
};

}  // namespace ENGINE
