#pragma once
// The "INSPECTOR" dock: shows and edits the selected entity (SelectedEntityId):
// its name, id and tag, one collapsing panel per attached component, and the
// "Add Component" popup. Every control writes the live record in the frame it
// changes; there is no apply step. It also shows the GUI library's
// demonstration window until the user closes it.
#include <string>

#include "editor/Dock.h"

namespace ENGINE {

class Entity;
class ECSCollider;

class Inspector final : public Dock {
public:
    void Draw() override;

    // Header text of a component index (its ComponentType position); "" outside 0 to 8.
    static const char* ComponentName(int index);
    // A sorting layer's name; "" for a layer outside the five (a scene file may store any).
    static const char* SortingLayerName(int layer);
    // What the sorting-layer combo shows: the name, or the number of a layer without one.
    static std::string SortingLayerText(int layer);
    static const char* ColliderTypeName(int type);

    // Attach or detach a component of the selected entity, with the refusals
    // logged. An entity with a collider always has its rigid body as well.
    void AddComponent(int index);
    void RemoveComponent(int index);

    // Passed to the demonstration window, whose close button clears it.
    bool demoWindowOpen = true;
    // Recomputed at the start of every draw.
    bool anyEntityActive = false;

    // The names typed or dropped into the fields (at most kNameLength - 1 characters).
    static constexpr int kNameLength = 64;
    char tagBuffer[kNameLength] = {};
    char textureBuffer[kNameLength] = {};
    char scriptBuffer[kNameLength] = {};
    // The script line chosen in "Script Lists"; shared by every entity's panel.
    int selectedScript = -1;

private:
    void DrawObjectInformation(Entity& entity);
    // The contents of a component's panel.
    void DrawPanel(int index, Entity& entity);
    void DrawAddComponent();

    void DrawPosition(Entity& entity);
    void DrawRotation(Entity& entity);
    void DrawScale(Entity& entity);

    void DrawGraphics(Entity& entity);
    void DrawTexture(Entity& entity);

    void DrawRigidBody(Entity& entity);
    void DrawVelocity(Entity& entity);
    void DrawAcceleration(Entity& entity);
    void DrawMass(Entity& entity);
    void DrawForce(Entity& entity);
    void DrawFriction(Entity& entity);

    void DrawCollider(Entity& entity);
    void DrawColliderType(ECSCollider& collider);
    void DrawColliderPosition(Entity& entity, ECSCollider& collider);
    void DrawColliderSize(Entity& entity, ECSCollider& collider);
    void DrawColliderOffset(ECSCollider& collider);
    void DrawColliderRotation(ECSCollider& collider);

    void DrawCamera(Entity& entity);
    void DrawScript(Entity& entity);
    void DrawAnimator(Entity& entity);
    void DrawText(Entity& entity);

    // "Add Script": attaches the script of that file name when the script folder holds it.
    void AddScript(Entity& entity, const std::string& name);
};

}  // namespace ENGINE
