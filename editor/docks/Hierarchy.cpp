/*
 * Turns clicks, keys and popups on a list rebuilt each frame into calls on the entity manager and
 * the serializer. An entity's id here is its index in the manager's array, and the selection,
 * SelectedEntityId and the Delete key all work with that number. Draw drops a selection from
 * another scene before the list reads the key.
 */
#include "editor/docks/Hierarchy.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <optional>

#include "editor/docks/FileManager.h"
#include "editor/GuiHooks.h"
#include "editor/Widgets.h"
#include "engine/core/EditorInterface.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Serializer.h"

namespace ENGINE {

namespace {

// The index is the value stored in GizmoMode and matches GizmoOperation (0, 1, 2), so the labels
// cannot be reordered alone.
constexpr const char* kGizmoModes[] = {"Translate", "Rotate", "Scale"};

}  // namespace

void Hierarchy::Draw()
{
    // Delete would otherwise take entities of the new scene that share the
    // ids of the old selection.
    if (const SceneManager* scenes = SceneManager::GetSceneMgr()) {
        if (scenes->SceneLoads() != m_sceneLoads) m_selection.clear();
        m_sceneLoads = scenes->SceneLoads();
    }

    TextItem("Guizmo Mode");
    for (int mode = 0; mode < 3; ++mode) {
        if (mode > 0) ImGui::SameLine();
        if (ImGui::RadioButton(kGizmoModes[mode], GizmoMode == mode)) GizmoMode = mode;
        ProbeItem(kGizmoModes[mode]);
    }
    ImGui::Separator();

    EntityManager* entities = EntityManager::GetInstance();
    // Comes before the pass below, so a new entity that is active at once gets its transform in
    // the same frame.
    if (ButtonItem("Create GameObject") && entities) entities->CreateEntity();

    if (entities) {
        // The inspector's transform panel cannot be removed, so every entity shows one.
        for (Entity& entity : entities->GetEntities())
            if (entity.IsActive() && !entity.GetTransform())
                entities->_CreateComponent(&entity, ComponentType::TRANSFORM);
    }
    DrawObjectList();
}

void Hierarchy::DrawObjectList()
{
    ImGui::SetNextItemOpen(true, ImGuiCond_Once);
    const bool open = ImGui::TreeNode("GameObjects");
    ProbeItem("GameObjects");
    // A closed node pushed nothing, so no TreePop is due; the Delete key is not read either while
    // the tree is collapsed.
    if (!open) return;

    EntityManager* entities = EntityManager::GetInstance();
    // Read only while no field has the keyboard: erasing a character in a name
    // must not delete the highlighted entities.
    const ImGuiIO& io = ImGui::GetIO();
    if (!io.WantTextInput && ImGui::IsKeyPressed(ImGuiKey_Delete, true)) DeleteSelection();

    ImGui::BeginChild("Child1", ImVec2(ImGui::GetCurrentWindow()->ContentRegionRect.GetWidth() * 0.9f, 400.0f), false,
                      ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::PushID("##VerticalScrolling");
    if (entities) {
        for (Entity& entity : entities->GetEntities()) {
            if (!entity.IsActive()) continue;
            // The distance from the array's start, so the fourth entity gets 3. The loop must bind
            // by reference: a copy's address would give a meaningless id.
            const int id = int(&entity - entities->GetEntities().data());
            // The lines share the labels "##entity" and "##menu"; this scope keeps their widgets
            // and popups apart.
            ImGui::PushID(id);
            const bool selected = std::find(m_selection.begin(), m_selection.end(), id) != m_selection.end();
            if (TextSelectable("##entity", entity.GetName(), selected)) ClickLine(id, io.KeyCtrl);
            ProbeItem(entity.GetName());
            // The drop target and the context popup below both attach to the last item submitted,
            // so no other widget may come between them and the line.
            if (ImGui::BeginDragDropTarget()) {
                if (const std::optional<std::string> prefab = PayloadText(ImGui::AcceptDragDropPayload(kPrefabPayload)))
                    Serializer::GetInstance()->DeserializePrefab(*prefab, &entity);
                ImGui::EndDragDropTarget();
            }
            if (ImGui::BeginPopupContextItem("##menu")) {
                DrawContextMenu(entity);
                ImGui::EndPopup();
            }
            ImGui::PopID();
        }
    }
    ImGui::PopID();
    ImGui::EndChild();
    ImGui::TreePop();
}

// With 2 and 5 selected, a plain click on 5 leaves only 5, Ctrl on 5 leaves 2, and Ctrl on 7 gives
// 2, 5, 7. SelectedEntityId follows the click even when Ctrl takes the id out.
void Hierarchy::ClickLine(int id, bool ctrl)
{
    SelectedEntityId = id;
    if (!ctrl) m_selection.clear();
    const auto found = std::find(m_selection.begin(), m_selection.end(), id);
    if (found != m_selection.end())
        m_selection.erase(found);
    else
        m_selection.push_back(id);
}

void Hierarchy::DeleteSelection()
{
    EntityManager* entities = EntityManager::GetInstance();
    // Entity 0 is the main camera, which the world keeps.
    for (const int id : m_selection)
        if (id != 0 && entities) entities->DeleteEntity(entities->GetEntity(id));
    m_selection.clear();
}

// Runs inside the open popup of one line. The rename text is refilled at each opening, but
// m_prefabName is not, so an unsaved prefab name is still there in the next menu, even another
// entity's.
void Hierarchy::DrawContextMenu(Entity& entity)
{
    // Filled once as the menu opens, so what the user types stays.
    if (ImGui::IsWindowAppearing()) m_renameBuffer = entity.GetName();

    TextItem("Edit Object Name:");
    const bool renameEntered = ImGui::InputText("##edit", &m_renameBuffer, ImGuiInputTextFlags_EnterReturnsTrue);
    ProbeItem("##edit");
    // The button stands first in the condition so that it is still drawn in the frame Enter is
    // pressed. An empty name changes nothing and just closes the menu.
    if (ButtonItem("Rename Object") || renameEntered) {
        if (!m_renameBuffer.empty()) {
            entity.SetName(m_renameBuffer);
            m_renameBuffer.clear();
        }
        ImGui::CloseCurrentPopup();
    }

    ImGui::Separator();
    if (ButtonItem("Delete Object")) {
        if (EntityManager* entities = EntityManager::GetInstance()) entities->DeleteEntity(&entity);
        ImGui::CloseCurrentPopup();
    }

    ImGui::Separator();
    const bool prefabEntered = ImGui::InputText("##edit1", &m_prefabName, ImGuiInputTextFlags_EnterReturnsTrue);
    ProbeItem("##edit1");
    if (ButtonItem("Save as Prefab") || prefabEntered) {
        if (!m_prefabName.empty()) {
            Serializer::GetInstance()->SerializePrefab(m_prefabName, &entity);
            m_prefabName.clear();
        }
        ImGui::CloseCurrentPopup();
    }
}

}  // namespace ENGINE
