/*
 * Draws the scene dock once a frame from top to bottom: the file menu, the current scene's name,
 * the play row, then the scene picture with a transform gizmo over it. The menu and the play
 * buttons draw nothing of the scene themselves; they change the SceneManager's state or pass it a
 * scene name. Names that are typed, dropped on the picture or double-clicked in the file dock pass
 * through one check before they reach it. The scene view fits the picture first, because the gizmo
 * and the drop target are laid over that same rectangle. A gizmo drag lives across frames in the
 * gizmo members, so whatever ends the drag has to cancel the gizmo and stop its writes together.
 */
#include "editor/docks/Framebuffer.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <cmath>

#include <algorithm>
#include <cstring>

#include "editor/docks/FileManager.h"
#include "editor/GuiHooks.h"
#include "editor/Widgets.h"
#include "engine/core/Application.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EditorInterface.h"
#include "engine/core/EngineLog.h"
#include "engine/core/FileSystem.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/EntityManager.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/graphics/OffscreenTarget.h"
#include "engine/scene/SceneManager.h"
#include "platform/Paths.h"

namespace ENGINE {

namespace {

constexpr float kPlayButtonWidth = 60.0f;
// Below this the fitted picture's margins leave nothing (or less) to show.
constexpr float kSmallestDock = 16.0f;

// Ends at the first zero, or after N characters when the array holds none, so the read stays
// inside the array.
template <std::size_t N>
std::string BufferText(const std::array<char, N>& buffer)
{
    return std::string(buffer.data(), strnlen(buffer.data(), N));
}

template <std::size_t N>
void Empty(std::array<char, N>& buffer)
{
    buffer.fill('\0');
}

// Keeps the click in a variable, so the probe hears of the button before the caller acts on it and
// draws the next item.
bool PlayButton(const char* label)
{
    const bool clicked = ImGui::Button(label, ImVec2(kPlayButtonWidth, 0.0f));
    ProbeItem(label);
    return clicked;
}

// A mode other than 1 or 2, negative ones included, falls back to moving.
GizmoOperation OperationOf(int mode)
{
    switch (mode) {
    case 1: return GizmoOperation::Rotate;
    case 2: return GizmoOperation::Scale;
    default: return GizmoOperation::Translate;
    }
}

}  // namespace

// True means that the name was passed on, not that such a scene exists or has loaded.
bool RequestScene(const std::string& name)
{
    // "QUIT" would end the program unsaved and "RESTART" run an arena's restart
    // anywhere; a name that leads out of the scene folder names a file that is no scene.
    if (!platform::IsPlainName(name) || name == "QUIT" || name == "RESTART") {
        ConsoleLog("Cannot open scene \"" + name + "\": not a scene name.");
        return false;
    }
    SceneManager::GetSceneMgr()->NextScene(name);
    return true;
}

void Framebuffer::Draw()
{
    DrawMenu();
    SceneManager* scenes = SceneManager::GetSceneMgr();
    TextItem("Current Scene: ");
    ImGui::SameLine();
    TextItem(scenes->Name("Current"));
    ImGui::Separator();
    DrawPlayRow();
    ImGui::Separator();
    DrawSceneView();
}

void Framebuffer::DrawMenu()
{
    if (!ImGui::BeginMenuBar()) return;
    const bool open = ImGui::BeginMenu("File###Scene");
    if (!open) ProbeItem("File###Scene");
    if (open) {
        SceneManager* scenes = SceneManager::GetSceneMgr();
        const bool newScene = ImGui::MenuItem("New");
        ProbeItem("New");
        // A scene whose edits could not be written is not left: they would be lost.
        if (newScene && scenes->_SaveScene()) scenes->NextScene("DefaultScene");

        const bool openMenu = ImGui::BeginMenu("Open");
        if (!openMenu) ProbeItem("Open");
        if (openMenu) {
            const bool enter = ImGui::InputText("###buffersceneOpen", m_openBuffer.data(), m_openBuffer.size(),
                                                ImGuiInputTextFlags_EnterReturnsTrue);
            ProbeItem("###buffersceneOpen");
            ImGui::SameLine();
            // Its own id: sharing one with "Open" below, this button took the
            // release and "Open" never acted.
            const bool browse = ButtonItem("...###sceneOpenFolder");
            // Enter in the field does the same as "...": it moves the shared current folder, so
            // the file dock lists the scene folder. The typed name itself is opened by the button
            // below.
            if (enter || browse) FileSystem::GetInstance()->SetCurrentFolder("Assets\\Scene");
            if (ButtonItem("Open###sceneOpen")) {
                RequestScene(BufferText(m_openBuffer));
                // Emptied whether or not the name was accepted; a refused one is named in the log.
                Empty(m_openBuffer);
            }
            ImGui::EndMenu();
        }

        const bool save = ImGui::MenuItem("Save");
        ProbeItem("Save");
        if (save) scenes->_SaveScene();

        const bool saveMenu = ImGui::BeginMenu("Save as..");
        if (!saveMenu) ProbeItem("Save as..");
        if (saveMenu) {
            // This field edits a std::string that grows with the text, so the length limit is
            // checked after the input and not by the field.
            const bool enter =
                ImGui::InputText("###buffersceneSave", &m_saveBuffer, ImGuiInputTextFlags_EnterReturnsTrue);
            ProbeItem("###buffersceneSave");
            ImGui::SameLine();
            const bool pressed = ButtonItem("Save###sceneSave");
            if (pressed || enter) {
                // Cuts at the first zero. Without one, find gives npos and substr keeps the whole
                // text. The checks below then judge the name that would really be saved.
                const std::string name = m_saveBuffer.substr(0, m_saveBuffer.find('\0'));
                if (name.empty())
                    ConsoleLog("You have not given the scene a Name.");
                else if (name.size() > std::size_t(kBufferSize - 1))
                    ConsoleLog("Framebuffer::Draw: a scene name of " + std::to_string(name.size()) +
                               " characters is refused; at most " + std::to_string(kBufferSize - 1) + ".");
                else
                    scenes->_SaveAsScene(name);
                m_saveBuffer.clear();
            }
            ImGui::EndMenu();
        }

        const bool shader = ImGui::MenuItem("Change Shader");
        ProbeItem("Change Shader");
        GraphicManager* graphics = CoreEngine::GetEngine()->m_graphicManager.get();
        if (shader && graphics) graphics->m_basicShader = !graphics->m_basicShader;
        ImGui::EndMenu();
    }
    ImGui::EndMenuBar();
}

void Framebuffer::DrawPlayRow()
{
    // Starts the row 100 pixels left of the middle: in a window 800 wide, PLAY begins at x = 300.
    ImGui::SetCursorPosX(ImGui::GetWindowWidth() / 2.0f - 100.0f);
    if (PlayButton("PLAY")) Play();
    ImGui::SameLine();
    if (PlayButton("STOP")) Stop();
    ImGui::SameLine();
    if (PlayButton("STEP")) {
        SceneManager* scenes = SceneManager::GetSceneMgr();
        // A toggle: pressing STEP again while the request still stands withdraws it.
        scenes->SetStepRequest(!scenes->StepRequested());
    }
    ImGui::SameLine();
    GraphicManager* graphics = CoreEngine::GetEngine()->m_graphicManager.get();
    bool fullscreen = graphics && graphics->m_gameFullscreen;
    // Drawn only while the flag is off, so the box can only set it.
    if (ImGui::Checkbox("FULLSCREEN", &fullscreen) && fullscreen && graphics) graphics->m_gameFullscreen = true;
    ProbeItem("FULLSCREEN");
}

// One button starts, pauses and resumes: STOPPED goes to PLAYING, PLAYING to PAUSED and PAUSED
// back to PLAYING. m_savedPlayState takes the state being left, so it must be set before PlayState
// changes.
void Framebuffer::Play()
{
    SceneManager* scenes = SceneManager::GetSceneMgr();
    switch (scenes->PlayState) {
    case STOPPED:
        // Saves before the state turns to PLAYING; resuming from a pause writes nothing.
        scenes->_SaveScene();
        scenes->m_savedPlayState = STOPPED;
        scenes->PlayState = PLAYING;
        break;
    case PAUSED:
        scenes->m_savedPlayState = PAUSED;
        scenes->PlayState = PLAYING;
        ConsoleLog("Scene is playing.");
        break;
    case PLAYING:
        scenes->m_savedPlayState = PLAYING;
        scenes->PlayState = PAUSED;
        ConsoleLog("Scene is Paused.");
        break;
    default: break;
    }
}

void Framebuffer::Stop()
{
    SceneManager* scenes = SceneManager::GetSceneMgr();
    // Without this return, a second press would overwrite m_savedPlayState with STOPPED and lose
    // the state that play was left from.
    if (scenes->PlayState != PLAYING && scenes->PlayState != PAUSED) return;
    scenes->m_savedPlayState = scenes->PlayState;
    scenes->PlayState = STOPPED;
    if (scenes->m_curr) ConsoleLog("Scene stopped. Reseting Scene");
}

void Framebuffer::DrawSceneView()
{
    const ImVec2 cursor = ImGui::GetCursorPos();
    const ImVec2 window = ImGui::GetWindowSize();
    const float heightLeft = window.y - (cursor.y + 5.0f);
    m_image = FitSceneImage(cursor.x, cursor.y, window.x, window.y, ScreenAspect());
    // A tiny dock or an unknown screen gives no picture at all: the fitting
    // would otherwise size it negative or not a number.
    m_imageShown = window.x >= kSmallestDock && heightLeft >= kSmallestDock && WindowWidth > 0 && WindowHeight > 0 &&
                   m_image.width > 0.0f && m_image.height > 0.0f;
    // Cleared before the early return, so a frame without a picture also reports no gizmo.
    m_gizmoShown = false;
    if (!m_imageShown) {
        // A drag cut off here must not go on: with m_gizmoWrites left set, the old value would be
        // written to the transform once the picture is back.
        m_gizmo.Cancel();
        m_gizmoWrites = false;
        return;
    }

    // The picture's corner on a whole pixel, where the GUI puts the gizmo's
    // child window: the gizmo then covers exactly the picture.
    const ImVec2 origin = ImGui::GetWindowPos();
    // Floors the screen position, not the offset: with the window at 100.5 and the picture at
    // 10.2, 110.7 becomes 110 and the offset 9.5.
    m_image.x = std::floor(origin.x + m_image.x) - origin.x;
    m_image.y = std::floor(origin.y + m_image.y) - origin.y;

    const GraphicManager* graphics = CoreEngine::GetEngine()->m_graphicManager.get();
    const OffscreenTarget* target = graphics ? graphics->GetSceneViewTarget() : nullptr;
    const unsigned texture = target ? target->GetColourTexture() : 0;
    ImGui::SetCursorPos(ImVec2(m_image.x, m_image.y));
    // The v coordinate runs from 1 at the top to 0 at the bottom, which flips the texture
    // vertically. Without a target the id is 0, but the item still takes up its rectangle.
    ImGui::Image(ImTextureID(texture), ImVec2(m_image.width, m_image.height), ImVec2(0.0f, 1.0f), ImVec2(1.0f, 0.0f));
    ProbeItem("Image");
    // Read before the gizmo's child window becomes the last item. The gizmo works in screen
    // coordinates, while m_image is relative to the dock's window.
    const ImVec2 topLeft = ImGui::GetItemRectMin();

    m_gizmoShown = DrawGizmo({topLeft.x, topLeft.y, m_image.width, m_image.height}, m_image.width, m_image.height);
    if (!m_gizmoShown) {
        m_gizmo.Cancel();
        m_gizmoWrites = false;
    }
    // The drop target is the last item: the gizmo's child window if it was drawn, else the
    // picture. Both cover the same area, so an item drawn in between would take the drop instead.
    AcceptSceneDrop();
}

// Each false return comes before anything is drawn, and the caller then ends the drag. Otherwise a
// frame first writes the value of the drag or reads the transform, and then lets the gizmo change
// that value, so a movement reaches the transform one frame later.
bool Framebuffer::DrawGizmo(const GizmoRect& screen, float width, float height)
{
    CoreEngine* engine = CoreEngine::GetEngine();
    const GraphicManager* graphics = engine->m_graphicManager.get();
    const CameraController* camera = graphics ? graphics->GetCameraController() : nullptr;
    EntityManager* entities = engine->m_entityManager.get();
    if (!camera || !entities || SelectedEntityId < 0 || SelectedEntityId >= int(kMaxEntities)) return false;
    const Entity& entity = entities->GetEntities()[std::size_t(SelectedEntityId)];
    // A script or a prefab without "TRANSFORM" can leave an active entity
    // without one: no transform, nothing to edit.
    ECSTransform* transform = entity.IsActive() ? entity.GetTransform() : nullptr;
    if (!transform) return false;
    // Must come before the write below, or the value dragged on the former entity would land on
    // the newly selected one.
    if (SelectedEntityId != m_gizmoEntity) {
        m_gizmo.Cancel();
        m_gizmoWrites = false;
        m_gizmoEntity = SelectedEntityId;
    }

    ImGui::SetCursorPos(ImVec2(m_image.x, m_image.y));
    ImGui::BeginChild("Guimo###ImGuizmo", ImVec2(width, height), false,
                      ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    if (m_gizmoWrites) {
        // The drag's value as components: z position 0, x and y rotation 0 and
        // z scale 0 as before, the scale's sign kept.
        transform->SetPosition(m_gizmoValue.x, m_gizmoValue.y, 0.0f);
        transform->SetRotation(0.0f, 0.0f, m_gizmoValue.rotation);
        transform->SetScale(m_gizmoValue.scaleX, m_gizmoValue.scaleY, 0.0f);
    } else {
        // Read afresh while no drag is writing, so the gizmo follows changes made to the transform
        // elsewhere.
        m_gizmoValue = {transform->GetPosX(), transform->GetPosY(), transform->GetRotZ(), transform->GetScaleX(),
                        transform->GetScaleY()};
    }
    // Taken before Manipulate, which may end the drag. On release this is true and IsDragging
    // false, so the next frame still writes; in that frame both are false, and the one after reads
    // the transform again.
    const bool wasDragging = m_gizmo.IsDragging();
    m_gizmo.Manipulate(camera->GetCamera().GetViewProjection(), screen, OperationOf(GizmoMode), m_gizmoValue,
                       ImGui::GetWindowDrawList(), ImGui::IsWindowHovered());
    // The frame after a drag ends writes once more: its last movement is in
    // the value, not yet in the transform.
    m_gizmoWrites = wasDragging || m_gizmo.IsDragging();
    ImGui::EndChild();
    ProbeItem("Guimo###ImGuizmo");
    return true;
}

void Framebuffer::AcceptSceneDrop()
{
    if (!ImGui::BeginDragDropTarget()) return;
    // Gives a payload in the frame the mouse is released over the target, not while it hovers.
    if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(kScenePayload)) {
        const char* data = static_cast<const char*>(payload->Data);
        const std::size_t size = payload->DataSize > 0 ? std::size_t(payload->DataSize) : 0;
        // Reads no further than the payload's size, even without a terminating zero: "Level" and
        // its zero are 6 bytes and give 5 characters. Null data or a size of 0 gives an empty
        // name, which RequestScene then judges.
        RequestScene(std::string(data, data ? strnlen(data, size) : 0));
    }
    ImGui::EndDragDropTarget();
}

}  // namespace ENGINE
