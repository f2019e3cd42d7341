/*
 * Draws the dock for the selected entity and attaches or detaches its components. Draw looks the
 * entity up, shows its identity, then walks the component indices and hands each attached one to
 * DrawPanel. AddComponent and RemoveComponent take only an index and look the selection up again,
 * so they act on SelectedEntityId. One index serves ComponentType, the header names and the
 * message names, so their orders must stay equal.
 */
#include "editor/inspector/Inspector.h"

#include <imgui.h>

#include <string>

#include "editor/GuiHooks.h"
#include "editor/NameTable.h"
#include "editor/Widgets.h"
#include "editor/inspector/Fields.h"
#include "engine/core/Application.h"
#include "engine/core/EditorInterface.h"
#include "engine/core/EngineLog.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSText.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/script/ECSScript.h"

namespace ENGINE {

namespace {

// The component names of the messages, by index; AI has none.
constexpr const char* kMessageNames[] = {"Transform", "Graphic", "Rigid Body", "Collider",
                                         "Camera",    "Script",  "Animator",   "Text"};
// Eight names, indices 0 to 7. AddComponent and RemoveComponent test against this before they
// index the array, which also turns AI away.
constexpr int kMessageNameCount = int(std::size(kMessageNames));

// The result may be null, as when there is no entity manager, so callers test it before use.
Entity* SelectedEntity()
{
    EntityManager* entities = EntityManager::GetInstance();
    return entities ? entities->GetEntity(SelectedEntityId) : nullptr;
}

bool AnyActive()
{
    EntityManager* entities = EntityManager::GetInstance();
    if (!entities) return false;
    for (const Entity& entity : entities->GetEntities())
        if (entity.IsActive()) return true;
    return false;
}

}  // namespace

const char* Inspector::ComponentName(int index)
{
    // Static, so the table is built once, on the first call. The position of a name is its
    // ComponentType value; a new type needs its name at the same place.
    static const NameTable names("TRANSFORM,GRAPHICS,RIGIDBODY,COLLIDER,CAMERA,SCRIPT,ANIMATOR,TEXTING,AI");
    return names[index];
}

const char* Inspector::SortingLayerName(int layer)
{
    static const NameTable names("BACKGROUND,DEFAULT,GAMEOBJECTS,FOREGROUND,UI");
    return names[layer];
}

const char* Inspector::ColliderTypeName(int type)
{
    // AABB is 0 and LINE is 4, in step with ColliderType. DrawColliderType passes -1 for a
    // collider without a shape.
    static const NameTable names("AABB,CIRCLE,OBB,POINT,LINE");
    return names[type];
}

void Inspector::Draw()
{
    // As wide as the dock: the panels' right edge and the region's own scroll
    // bar stay inside it.
    const float width = ImGui::GetContentRegionAvail().x;
    // The region is 130 pixels shorter than the window: a window height of 900 gives 770. EndChild
    // below must run whatever this returns.
    ImGui::BeginChild("Child4", ImVec2(width, float(WindowHeight - 130)), false, ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::PushID("##VerticalScrolling");

    anyEntityActive = AnyActive();
    // With no active entity the selection is not even looked up, and the dock shows neither panels
    // nor the add button.
    Entity* entity = anyEntityActive ? SelectedEntity() : nullptr;
    if (entity) {
        DrawObjectInformation(*entity);

        // Each panel is decided as it is drawn: removing the rigid body above
        // takes the collider panel away in the same frame.
        for (int index = 0; index <= int(ComponentType::TEXTING); ++index) {
            // Asked afresh on each pass and not collected beforehand. The loop stops at TEXTING,
            // so AI never gets a header.
            if (!entity->GetComponent(static_cast<ComponentType>(index))) continue;
            const bool open = ImGui::CollapsingHeader(ComponentName(index), ImGuiTreeNodeFlags_DefaultOpen);
            ProbeItem(ComponentName(index));
            if (open) {
                DrawPanel(index, *entity);
                if (index != int(ComponentType::TRANSFORM)) {
                    // Every panel's button has the same label; the index gives each its own id, so
                    // a click removes the right component.
                    ImGui::PushID(index);
                    // Comes after DrawPanel has returned, so no panel code still holds a reference
                    // to the component being detached.
                    if (ButtonItem("Remove Component")) RemoveComponent(index);
                    ImGui::PopID();
                }
            }
            ImGui::Separator();
        }
        DrawAddComponent();
    }

    ImGui::PopID();
    ImGui::EndChild();

    // Drawn after EndChild, so it is a window of its own, and it shows even when nothing is
    // selected.
    if (demoWindowOpen) ImGui::ShowDemoWindow(&demoWindowOpen);
}

void Inspector::DrawPanel(int index, Entity& entity)
{
    switch (static_cast<ComponentType>(index)) {
    case ComponentType::TRANSFORM: return DrawPosition(entity);  // then rotation and scale
    case ComponentType::GRAPHICS: return DrawGraphics(entity);
    case ComponentType::RIGID_BODY: return DrawRigidBody(entity);
    case ComponentType::COLLIDER: return DrawCollider(entity);
    case ComponentType::CAMERA: return DrawCamera(entity);
    case ComponentType::SCRIPTS: return DrawScript(entity);
    case ComponentType::ANIMATION: return DrawAnimator(entity);
    case ComponentType::TEXTING: return DrawText(entity);
    default: return;  // AI has no panel
    }
}

void Inspector::DrawObjectInformation(Entity& entity)
{
    TextItem("Object Information");
    ImGui::Columns(2, nullptr, false);

    for (const char* label : {"Name: ", "ID: ", "Tag: "}) {
        // Lowers the plain text to the baseline of framed fields, so the labels line up with the
        // boxes in the right column.
        ImGui::AlignTextToFramePadding();
        TextItem(label);
    }
    // The click is only remembered here. The tag input is drawn later, in the right column, and
    // must take this frame's typing before the buffer is read.
    const bool addTag = ButtonItem("Add Tag");
    ImGui::NextColumn();

    ReadOnlyField("##entityname", entity.GetName());
    ReadOnlyField("##entityid", std::to_string(entity.GetId()));

    // A copy, so choosing a tag inside the loop does not change what the remaining rows are
    // compared with.
    const std::string tag = entity.GetTag();
    if (ImGui::BeginCombo("TagCombo", tag.c_str())) {
        ProbeItem("TagCombo");
        for (int i = 0; i < int(TagList.size()); ++i) {
            const std::string name = TagList[i];  // the list may grow while we walk it
            if (SelectableText(name, name == tag, i)) entity.SetTag(name);
        }
        ImGui::EndCombo();
    } else {
        ProbeItem("TagCombo");
    }
    ImGui::InputTextWithHint("##tagInput ", "New Tag", tagBuffer, sizeof tagBuffer);
    ProbeItem("##tagInput ");
    if (addTag) {
        AddTag(tagBuffer);
        tagBuffer[0] = '\0';
    }

    ImGui::Columns(1);
    ImGui::Separator();
}

void Inspector::DrawAddComponent()
{
    // The popup is opened and begun at the same id level with the same name; a PushID around only
    // one of them would keep it from showing.
    if (ButtonItem("Add Component")) ImGui::OpenPopup("popup");
    if (ImGui::BeginPopup("popup")) {
        for (int index = 0; index < kComponentTypeCount; ++index) {
            const bool chosen = ImGui::Selectable(ComponentName(index));
            ProbeItem(ComponentName(index));
            if (chosen) AddComponent(index);
        }
        ImGui::EndPopup();
    }
}

// Refusals are logged and change nothing. The graphics conflicts are tested before the duplicate
// check, so an entity with a camera gets the camera message first.
void Inspector::AddComponent(int index)
{
    Entity* entity = SelectedEntity();
    EntityManager* entities = EntityManager::GetInstance();
    if (!entity || !entities || index < 0 || index >= kMessageNameCount) return;  // AI: nothing to attach

    const auto type = static_cast<ComponentType>(index);
    if (type == ComponentType::GRAPHICS) {
        if (entity->GetCamera()) return ConsoleLog("Remove Camera Component to add graphics !!");
        if (entity->GetCollider()) return ConsoleLog("Remove Collider Component to add graphics !!");
    }
    if (entity->GetComponent(type)) return ConsoleLog(std::string(kMessageNames[index]) + " Component already exist");
    // The entity's own record, as an earlier use left it (a collider brings its rigid body).
    entities->_CreateComponent(entity, type);
}

// Puts the component's fields back to defaults, then detaches it. The record stays with the entity
// and a later AddComponent uses it again, so the values written here are what the user sees after
// adding it back.
void Inspector::RemoveComponent(int index)
{
    Entity* entity = SelectedEntity();
    if (!entity || index < 0 || index >= kMessageNameCount) return;
    const auto type = static_cast<ComponentType>(index);
    // Must come before the switch, whose cases dereference the component without a test.
    if (!entity->GetComponent(type)) return ConsoleLog(std::string(kMessageNames[index]) + " Component do not exist");

    switch (type) {
    case ComponentType::GRAPHICS: {
        ECSGraphics& graphics = *entity->GetGraphics();
        graphics.SetTexture("NONE");
        graphics.SetFlipX(false);
        graphics.SetFlipY(false);
        graphics.SetLayerType(LayerType::DEFAULT);
        graphics.SetRGB(1.0f, 1.0f, 1.0f);
        graphics.SetZIndex(0);
        break;
    }
    case ComponentType::RIGID_BODY: {
        ECSRigidBody& body = *entity->GetRigidBody();
        body.SetVelocity(0.0f, 0.0f, 0.0f);
        body.SetAcceleration(0.0f, 0.0f, 0.0f);
        body.SetForce(0.0f, 0.0f, 0.0f);
        body.SetMass(1.0f);
        body.SetFriction(0.0f, 0.99f, 0.0f);
        entity->RemoveComponent(ComponentType::COLLIDER);  // no collider without its body
        break;
    }
    case ComponentType::CAMERA: {
        ECSCamera& camera = *entity->GetCamera();
        camera.SetZoom(1.0f);
        camera.SetColor({0.2f, 0.3f, 0.3f});
        camera.SetMain(false);
        break;
    }
    case ComponentType::SCRIPTS:
        entity->GetScript()->GetScripts().clear();  // each instance releases its Lua references
        break;
    case ComponentType::ANIMATION: {
        ECSAnimator& animator = *entity->GetAnimator();
        animator.SetWidth(1);
        animator.SetHeight(1);
        animator.SetMissingFrames(0);
        animator.SetTime(0.0f);
        animator.SetTimer(0.0f);
        // Set after the 1 by 1 grid with no missing frames, so the rewind works on the new grid.
        animator.SetLoop(false);  // rewinds: frame 0, the whole texture as the frame
        break;
    }
    case ComponentType::TEXTING: {
        ECSText& text = *entity->GetText();
        text.SetInput(" ");
        text.SetSize(10.0f);
        text.SetColor({1.0f, 1.0f, 1.0f});
        break;
    }
    default: break;  // the transform and the collider keep their values
    }
    // Detaching comes last, because the cases above reach the record through the entity's getters.
    entity->RemoveComponent(type);
}

}  // namespace ENGINE
