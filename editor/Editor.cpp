#include "editor/Editor.h"

namespace ENGINE {

// The docks and the GUI come with the editor's own work; until then the editor
// does what the engine's base does: the current folder and the tag list.
void Editor::Init() { EditorInterface::Init(); }

void Editor::Update() {}
void Editor::Shutdown() {}
bool Editor::TextFieldHasKeyboard() const { return false; }

}  // namespace ENGINE
