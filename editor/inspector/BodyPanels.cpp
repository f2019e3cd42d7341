// The transform, rigid-body and collider panels: rows of 80-pixel drags, each
// row with its own "Reset" (one id per row, so each acts only on its own).
#include <imgui.h>

#include <cmath>

#include "editor/GuiHooks.h"
#include "editor/inspector/Inspector.h"
#include "editor/Widgets.h"
#include "editor/inspector/Fields.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"

namespace ENGINE {

namespace {

// Width in pixels of each number field; RowWidth applies it, so one change here resizes the rows
// of all three panels.
constexpr float kRowWidth = 80.0f;

// Drags one value on the current line; a change goes to set. Shown-only
// fields pass no setter: what was typed is dropped and the stored value shows
// again next frame.
template <typename Set>
void RowDrag(const char* label, float value, Set set, bool sameLine = true)
{
    // SameLine acts on the next item submitted, so it has to come before the field. The first
    // field of a row that starts under its heading passes false and begins a new line.
    if (sameLine) ImGui::SameLine();
    // value is this function's own copy. set therefore runs only when DragField accepted an edit,
    // and an idle or refused field never writes to the component.
    if (DragField(label, value)) set(value);
}
void ShownDrag(const char* label, float value, bool sameLine = true)
{
    if (sameLine) ImGui::SameLine();
    // The result is dropped and value is a local copy, so dragging here cannot reach the
    // component.
    DragField(label, value);
}

// Pairs the push and pop of the item width with a scope, because the GUI library needs its stack
// balanced at every exit. Give the object a name: an unnamed temporary would pop at the end of its
// own statement, before any field is drawn. Nested use is fine; DrawPosition still holds its width
// while DrawRotation and DrawScale push theirs.
struct RowWidth {
    RowWidth() { ImGui::PushItemWidth(kRowWidth); }
    ~RowWidth() { ImGui::PopItemWidth(); }
};

// What made a collider's shape be built again.
enum class Rebuild { Type, Width, Height };

// Call this after the new size is stored, since for a circle it reads that size back from the
// collider. It settles which type the shape should have, then sets that type again even when it
// has not changed.
void RebuildShape(ECSCollider& collider, Rebuild cause)
{
    const Collider* shape = collider.GetCollider();
    // A collider without a shape yet is treated as an oriented box.
    ColliderType type = shape ? shape->GetType() : ColliderType::OBB;
    if (cause != Rebuild::Type) {
        // Only scripts make points and lines; a size typed here wants an area.
        if (type == ColliderType::Point || type == ColliderType::Line) type = ColliderType::OBB;
        // A circle has one diameter, so the side just edited is copied over the other. With width
        // 30 and height 50, a Width cause gives 30 by 30 and a Height cause gives 50 by 50.
        if (type == ColliderType::Circle) {
            if (cause == Rebuild::Width)
                collider.SetHeight(collider.GetWidth());
            else
                collider.SetWidth(collider.GetHeight());
        }
    }
    // The last step, after both sides agree; shape is not read again once the type has been set.
    collider.SetColliderType(type);
}

}  // namespace

// Draws the whole transform panel, as it ends by calling the rotation and scale rows. The
// transform is dereferenced without a test, so call it only for an entity that has one; Draw
// checks this before it picks the panel.
void Inspector::DrawPosition(Entity& entity)
{
    ECSTransform& t = *entity.GetTransform();
    TextItem("Position");
    ImGui::SameLine();
    // Text after "###" alone makes the id, so every row can show plain "Reset". The button stands
    // before the fields, which read the position afterwards and show zeros in the same frame.
    if (ButtonItem("Reset###resetPosition")) t.SetPosition(0.0f, 0.0f, 0.0f);
    RowWidth width;
    RowDrag(
        "X###posX", t.GetPosX(), [&](float v) { t.SetPosX(v); }, false);
    RowDrag("Y###posY", t.GetPosY(), [&](float v) { t.SetPosY(v); });
    RowDrag("Z###posZ", t.GetPosZ(), [&](float v) { t.SetPosZ(v); });
    DrawRotation(entity);
    DrawScale(entity);
}

void Inspector::DrawRotation(Entity& entity)
{
    ECSTransform& t = *entity.GetTransform();
    TextItem("Rotate");
    ImGui::SameLine();
    if (ButtonItem("Reset###resetRotation")) t.SetRotation(0.0f, 0.0f, 0.0f);
    RowWidth width;
    ShownDrag("X###rotX", t.GetRotX(), false);  // a 2D sprite turns about z only
    ShownDrag("Y###rotY", t.GetRotY());
    RowDrag("Z###rotZ", t.GetRotZ(), [&](float v) { t.SetRotZ(v); });
}

void Inspector::DrawScale(Entity& entity)
{
    ECSTransform& t = *entity.GetTransform();
    TextItem("Scale");
    ImGui::SameLine();
    // Scale resets to 1 in x and y but to 0 in z, unlike position and rotation, which go to 0 on
    // all three axes.
    if (ButtonItem("Reset###resetScale")) t.SetScale(1.0f, 1.0f, 0.0f);
    RowWidth width;
    RowDrag(
        "X###scaleX", t.GetScaleX(), [&](float v) { t.SetScaleX(v); }, false);
    RowDrag("Y###scaleY", t.GetScaleY(), [&](float v) { t.SetScaleY(v); });
    RowDrag("Z###scaleZ", t.GetScaleZ(), [&](float v) { t.SetScaleZ(v); });
}

// Draws the rows from top to bottom; each helper fetches the body itself and needs it to be
// attached. The resultant force has no setter here, so it is shown only.
void Inspector::DrawRigidBody(Entity& entity)
{
    DrawVelocity(entity);
    DrawAcceleration(entity);
    DrawMass(entity);
    ECSRigidBody& body = *entity.GetRigidBody();
    TextItem("Resultant Force");
    {
        // The braces end the 80-pixel width before the rows below, which push their own.
        RowWidth width;
        ShownDrag("X###resforceX", body.GetResultForceX());
        ShownDrag("Y###resforceY", body.GetResultForceY());
    }
    DrawForce(entity);
    DrawFriction(entity);
    TextItem("Gravity");
    ImGui::SameLine();
    bool gravity = body.HasGravity();
    if (CheckboxField("##Gravity", gravity)) body.SetGravity(gravity);
}

void Inspector::DrawVelocity(Entity& entity)
{
    ECSRigidBody& body = *entity.GetRigidBody();
    TextItem("Velocity");
    RowWidth width;
    RowDrag("X###velX", body.GetVelX(), [&](float v) { body.SetVelX(v); });
    RowDrag("Y###velY", body.GetVelY(), [&](float v) { body.SetVelY(v); });
    ImGui::SameLine();
    // This Reset comes after the fields, so they have already drawn the old velocity and show
    // zeros from the next frame. The acceleration, mass, force and friction rows work the same
    // way.
    if (ButtonItem("Reset###resetVelocity")) body.SetVelocity(0.0f, 0.0f, 0.0f);
}

void Inspector::DrawAcceleration(Entity& entity)
{
    ECSRigidBody& body = *entity.GetRigidBody();
    TextItem("Acceleration");
    RowWidth width;
    RowDrag("X###accX", body.GetAccX(), [&](float v) { body.SetAccX(v); });
    RowDrag("Y###accY", body.GetAccY(), [&](float v) { body.SetAccY(v); });
    ImGui::SameLine();
    if (ButtonItem("Reset###resetAcceleration")) body.SetAcceleration(0.0f, 0.0f, 0.0f);
}

void Inspector::DrawMass(Entity& entity)
{
    ECSRigidBody& body = *entity.GetRigidBody();
    TextItem("Mass");
    RowWidth width;
    // The sign is dropped, so a typed -2.5 is stored as 2.5 and the field shows 2.5 in the next
    // frame.
    RowDrag("###mass", body.GetMass(), [&](float v) { body.SetMass(std::fabs(v)); });
    ImGui::SameLine();
    if (ButtonItem("Reset###resetMass")) body.SetMass(1.0f);
}

void Inspector::DrawForce(Entity& entity)
{
    ECSRigidBody& body = *entity.GetRigidBody();
    TextItem("Force");
    RowWidth width;
    RowDrag("X###forceX", body.GetForceX(), [&](float v) { body.SetForceX(v); });
    RowDrag("Y###forceY", body.GetForceY(), [&](float v) { body.SetForceY(v); });
    ImGui::SameLine();
    if (ButtonItem("Reset###resetForce")) body.SetForce(0.0f, 0.0f, 0.0f);
}

void Inspector::DrawFriction(Entity& entity)
{
    ECSRigidBody& body = *entity.GetRigidBody();
    TextItem("Friction Coefficient");
    RowWidth width;
    float x = body.GetFricX();
    // The slider keeps each coefficient between 0 and 1, and x is written back only when the
    // slider reports a change.
    if (SliderField("X###fric1", x, 0.0f, 1.0f, "%.3f")) body.SetFricX(x);
    ImGui::SameLine();
    float y = body.GetFricY();
    if (SliderField("Y###fric2", y, 0.0f, 1.0f, "%.3f")) body.SetFricY(y);
    ImGui::SameLine();
    // The same 0, 0.99, 0 that RemoveComponent leaves in a rigid body; keep the two in step.
    if (ButtonItem("Reset###resetFriction")) body.SetFriction(0.0f, 0.99f, 0.0f);
}

// The type row runs first and the rotation row last, so a type chosen in this frame already
// decides whether the rotation slider appears.
void Inspector::DrawCollider(Entity& entity)
{
    ECSCollider& collider = *entity.GetCollider();
    DrawColliderType(collider);
    // A collider always comes with its body, but a script may have detached it.
    if (ECSRigidBody* body = entity.GetRigidBody()) {
        bool dynamic = body->IsDynamic();
        if (CheckboxField("Dynamic", dynamic)) body->SetDynamic(dynamic);
    }
    DrawColliderPosition(entity, collider);
    DrawColliderSize(entity, collider);
    DrawColliderOffset(collider);
    DrawColliderRotation(collider);
}

void Inspector::DrawColliderType(ECSCollider& collider)
{
    TextItem("Collider Type");
    const Collider* shape = collider.GetCollider();
    // -1 stands for no shape: it matches no row below, so nothing in the list is highlighted.
    const int current = shape ? int(shape->GetType()) : -1;
    if (ImGui::BeginCombo("##ColliderType", ColliderTypeName(current))) {
        // Report the combo before its entries are submitted, because each entry then becomes the
        // last item. The else branch reports it while the list is closed.
        ProbeItem("##ColliderType");
        // Points and lines are for scripts; the editor offers the three area shapes.
        for (int type = 0; type <= int(ColliderType::OBB); ++type) {
            const bool chosen = ImGui::Selectable(ColliderTypeName(type), type == current);
            ProbeItem(ColliderTypeName(type));
            if (chosen) collider.SetColliderType(static_cast<ColliderType>(type));
        }
        ImGui::EndCombo();
    } else {
        ProbeItem("##ColliderType");
    }
}

void Inspector::DrawColliderPosition(Entity& entity, ECSCollider& collider)
{
    TextItem("Global Position");
    ImGui::SameLine();
    // This Reset does not go to zero: it moves the collider onto the entity's own position, and
    // does nothing when there is no transform.
    if (ButtonItem("Reset##Global")) {
        if (const ECSTransform* t = entity.GetTransform()) {
            const Vector2D p = t->GetPosition();
            collider.SetGlobalPosition(p.X, p.Y, p.Z);
        }
    }
    RowWidth width;
    // Read after the button, so a reset shows at once. The setter takes all three coordinates, so
    // each field passes the other two from this copy: with p at (10, 20, 0), dragging X to 12
    // stores (12, 20, 0).
    const Vector2D p = collider.GetGlobalPosition();
    RowDrag(
        "X###GposX", p.X, [&](float v) { collider.SetGlobalPosition(v, p.Y, p.Z); }, false);
    RowDrag("Y###GposY", p.Y, [&](float v) { collider.SetGlobalPosition(p.X, v, p.Z); });
    ShownDrag("Z###GposZ", p.Z);
}

// Each side can be copied from the transform's scale or typed. Either way the size is stored first
// and RebuildShape follows, because a circle takes its other side from the stored one.
void Inspector::DrawColliderSize(Entity& entity, ECSCollider& collider)
{
    const ECSTransform* t = entity.GetTransform();
    TextItem("Collider X");
    ImGui::SameLine();
    // The button is tested before t, so it is drawn even for an entity without a transform; it
    // then has no effect.
    if (ButtonItem("Set##ColliderX") && t) {
        collider.SetWidth(std::fabs(t->GetScaleX()));  // a mirrored sprite still has a positive size
        RebuildShape(collider, Rebuild::Width);
    }
    {
        RowWidth width;
        RowDrag("##colliderX", collider.GetWidth(), [&](float v) {
            collider.SetWidth(std::fabs(v));
            RebuildShape(collider, Rebuild::Width);
        });
    }
    TextItem("Collider Y");
    ImGui::SameLine();
    if (ButtonItem("Set##ColliderY") && t) {
        // As for the width, the sign is dropped: a y scale of -32 gives a height of 32.
        collider.SetHeight(std::fabs(t->GetScaleY()));
        RebuildShape(collider, Rebuild::Height);
    }
    RowWidth width;
    RowDrag("##colliderY", collider.GetHeight(), [&](float v) {
        collider.SetHeight(std::fabs(v));
        RebuildShape(collider, Rebuild::Height);
    });
}

void Inspector::DrawColliderOffset(ECSCollider& collider)
{
    RowWidth width;
    TextItem("Offset X");
    RowDrag("##offsetX", collider.GetOffsetX(), [&](float v) { collider.SetOffsetX(v); });
    TextItem("Offset Y");
    RowDrag("##offsetY", collider.GetOffsetY(), [&](float v) { collider.SetOffsetY(v); });
}

void Inspector::DrawColliderRotation(ECSCollider& collider)
{
    TextItem("Rotation degree");
    ImGui::SameLine();
    // Fetched here and not passed in, because the type and size rows above may have set the type
    // again in this same frame.
    Collider* shape = collider.GetCollider();
    if (!shape || shape->GetType() != ColliderType::OBB) {
        TextItem(": Not applicable");
        return;
    }
    RowWidth width;
    float degrees = collider.GetRotation();
    if (SliderField("degrees###rotation", degrees, -90.0f, 90.0f, "%.1f")) {
        collider.SetRotation(degrees);
        // The angle goes to two places: the component, which the slider reads back next frame, and
        // the live shape, which turns without being built again.
        shape->SetRotation(degrees);
    }
}

}  // namespace ENGINE
