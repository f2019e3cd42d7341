#pragma once
// What the engine asks of the in-game editor. The engine owns one: the game's
// editor when `main` hands it over, otherwise this base, which draws nothing
// (engine tests, and an "Editor" made by a script's Editor.new()).
namespace ENGINE {

class EditorInterface {
public:
    EditorInterface() = default;
    virtual ~EditorInterface() = default;
    EditorInterface(const EditorInterface&) = delete;
    EditorInterface& operator=(const EditorInterface&) = delete;

    // Engine start-up, after graphics and the clock start and before scripting.
    // Makes "Assets" the current folder and reads the editor tags: the engine
    // writes the tag file back at shutdown, so it must have read it first even
    // when there is no GUI.
    virtual void Init();
    // Each frame, after the scene's update, draw and audio, before the swap.
    virtual void Update() {}
    // Engine shutdown: the docks, then the GUI library's back ends and context.
    virtual void Shutdown() {}
    // Whether a GUI text field has the keyboard (the scene-view camera then
    // leaves Ctrl with a letter to the field).
    virtual bool TextFieldHasKeyboard() const { return false; }
};

// The entity the editor works on (slot index; 0 at start). Written by the
// hierarchy, read by the inspector, the gizmo and Lua's EntityMgr.GetSelected.
extern int SelectedEntityId;
// The gizmo's operation: 0 translate, 1 rotate, 2 scale; 0 at start.
extern int GizmoMode;

}  // namespace ENGINE
