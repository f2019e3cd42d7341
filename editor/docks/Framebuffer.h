#pragma once
// The "FRAMEBUFFER" dock: the scene view and the play control. A "File" menu
// that makes, opens and saves scenes and switches the sprite shader; the
// current scene's name; PLAY, STOP, STEP and "FULLSCREEN"; the scene-view
// target's picture; the gizmo on the selected entity; and a drop target that
// opens a scene file dragged from the file manager.
#include <array>
#include <string>

#include "editor/Dock.h"
#include "editor/docks/Gizmo.h"
#include "editor/docks/SceneImage.h"

namespace ENGINE {

// Asks for the scene of that name at the end of this frame ("Next"), as the
// menu's "Open", a scene drop and the file manager do. Only a plain name that is
// no special scene is taken: an empty one, "QUIT", "RESTART" or one that leads
// out of the scene folder (separators, "..", a drive, a leading dot) is refused
// with one log line and "Next" stays. A name that no scene carries passes on.
bool RequestScene(const std::string& name);

class Framebuffer final : public Dock {
public:
    static constexpr int kBufferSize = 64;

    void Draw() override;

    // What the last frame drew: the picture's rectangle (window-relative; none
    // when the dock is too small), whether the gizmo was drawn and its value.
    const SceneImageRect& ImageRect() const { return m_image; }
    bool ImageShown() const { return m_imageShown; }
    bool GizmoShown() const { return m_gizmoShown; }
    const GizmoValue& GetGizmoValue() const { return m_gizmoValue; }
    const Gizmo& GetGizmo() const { return m_gizmo; }

private:
    void DrawMenu();
    void DrawPlayRow();
    void Play();
    void Stop();
    void DrawSceneView();
    // The gizmo over the picture (screen rectangle), when the selected entity
    // is active and has a transform. True when it was drawn.
    bool DrawGizmo(const GizmoRect& screen, float width, float height);
    void AcceptSceneDrop();

    std::array<char, kBufferSize> m_openBuffer{};
    // Grows with what is typed: a fixed buffer cut a longer name without a
    // word; a name longer than kBufferSize - 1 is refused when saving.
    std::string m_saveBuffer;

    Gizmo m_gizmo;
    GizmoValue m_gizmoValue;
    bool m_gizmoWrites = false;  // the gizmo's value goes into the transform next frame
    int m_gizmoEntity = -1;      // the entity the gizmo last worked on

    SceneImageRect m_image;
    bool m_imageShown = false;
    bool m_gizmoShown = false;
};

}  // namespace ENGINE
