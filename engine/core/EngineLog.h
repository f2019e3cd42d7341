#pragma once
// The engine's shared lists: the log the editor console shows, the console's
// canned error texts and the editor's tag names. They live for the whole run.
#include <string>
#include <string_view>
#include <vector>

namespace ENGINE {

// One entry per log line; lines carry no terminator. It holds the console's
// greeting, "Welcome to Torvel Engine!", from program start; only appended to
// (the console may clear it).
extern std::vector<std::string> EngineLog;

// The five canned texts of the console's "Error" button.
extern const std::vector<std::string> ErrorMessageTable;

// Tag names offered by the editor and saved in the editor tag file; unique,
// compared exactly. Starts as "" and "Player"; only AddTag and ResetTagList
// change it.
extern const std::vector<std::string>& TagList;

// Appends one line to EngineLog. An error line (IsErrorLine) also goes to
// standard error, the first time its text is logged.
void ConsoleLog(std::string_view line);
// Lines holding "[Error", an error or a failure, and the failure lines that
// begin with a class name ("Serializer::_SaveScene: ..."), but for the few
// progress lines that begin so too.
bool IsErrorLine(std::string_view line);

// Appends a tag unless it is listed already ("Tag already exist." then). Names
// are found through a hash set kept beside the list, so reading a file of many
// tags takes time in proportion to their number.
void AddTag(std::string_view name);
// Back to the two starting tags (tests and fuzzing begin each run from there).
void ResetTagList();

// The few engine messages that go to standard output: one line, then a flush so
// the line survives a crash right after.
void StdoutLine(std::string_view line);
// The same for standard error: failures that a player must see without the editor.
void StderrLine(std::string_view line);

}  // namespace ENGINE
