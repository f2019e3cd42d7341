#pragma once
// Small drawing helpers that every dock uses: each draws one item and tells the
// item probe about it.
#include <string_view>

namespace ENGINE {

// Text shown exactly as given: log lines and names from users, files or scripts
// are never read as a format ("100% %s" shows as written) and never as a label
// ("a##b" shows whole).
void TextItem(std::string_view text);

// Text from a format of our own (a literal) and its values.
void TextItemF(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// A button; true in the frame it is clicked.
bool ButtonItem(const char* label);

// A selectable line showing text exactly as given (a name with "##" or "%"
// shows whole), its GUI id taken from id; true in the frame it is clicked.
// Tell the probe about it yourself: the label a driver finds it by is yours.
bool TextSelectable(const char* id, std::string_view text, bool selected, int flags = 0);

}  // namespace ENGINE
