// Lua bindings of the entities and their components.
#include "engine/core/EditorInterface.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSText.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/EntityManager.h"
#include "engine/script/ECSScript.h"
#include "engine/script/LuaApi.h"
#include "engine/script/LuaBind.h"

#include <array>
#include <stdexcept>
#include <string>

namespace ENGINE {

namespace {

using LuaBind::Class;
// Hidden keeps the class table out of the globals. The types are registered all the same, because
// values of them reach scripts: without it their metatable would have no __name, and an argument
// error would call them just "userdata".
constexpr auto kHidden = LuaBind::ClassBuilder::Visibility::Hidden;

// ---- EntityMgr and Entity ----

int GetSelected() { return SelectedEntityId; }

// EntityMgr.new(): a manager of its own for the script. Building one makes it
// the process-wide manager; the engine's takes that place back at once, or the
// game would write into the script's manager and lose it with its collection.
int NewEntityMgr(lua_State* L)
{
    // The order matters: the engine's manager is read before PushOwned, because constructing the
    // new one changes what GetInstance returns. Read afterwards, it would be the script's manager,
    // and SetInstance would put back the wrong one.
    return LuaBind::Guarded(L, [L] {
        EntityManager* engineManager = EntityManager::GetInstance();
        LuaBind::PushOwned<EntityManager>(L);
        EntityManager::SetInstance(engineManager);
        // The userdata is small, its pool of records is not, and the collector
        // counts only the former: without this, a loop of throwaway managers
        // takes gigabytes before a cycle runs. Collecting work for the pool's
        // size keeps the unreachable ones few.
        constexpr int kPoolKilobytes = int(sizeof(std::array<Entity, kMaxEntities>) / 1024);
        // The step size is given in kilobytes, hence the division by 1024, which rounds down: a
        // pool of 1,000,000 bytes would ask for 976. The new manager is still on the Lua stack, so
        // this step cannot collect it, and it stays on top as the one result.
        lua_gc(L, LUA_GCSTEP, kPoolKilobytes);
        return 1;
    });
}

// Entity.Id: a script may renumber a record, within the ids an entity can
// have. The engine finds records by their slot in the array, never by this
// number, so a renumbered record still acts only on itself.
void SetEntityId(Entity& entity, int id)
{
    // The bounds are 0 and kMaxEntities - 1, both accepted; -1 and kMaxEntities are refused. The
    // throw comes before SetId, so a refused id leaves the record with its old number.
    if (id < 0 || id >= kMaxEntities)
        throw std::out_of_range("Entity.Id: " + std::to_string(id) + " is outside 0 to " +
                                std::to_string(kMaxEntities - 1));
    entity.SetId(id);
}

// ---- Vector properties: read a copy, write all three components ----

template <auto SetXYZ, class T>
void SetFromVec2(T& object, const Vector2D& v)
{
    (object.*SetXYZ)(v.X, v.Y, v.Z);
}

}  // namespace

void RegisterEntities(lua_State* L)
{
    // GetSelected is static: it reads a global and needs no manager, so scripts call it with a
    // dot. "new" is added raw because NewEntityMgr needs the Lua state itself, to restore the
    // engine's manager and step the collector.
    Class<EntityManager>(L, "EntityMgr")
        .Method<&EntityManager::CreateEntity>("CreateEntity")
        .Method<&EntityManager::DeleteEntity>("DeleteEntity")
        .Method<&EntityManager::ResetEntity>("ResetEntity")
        .Method<&EntityManager::GetEntity>("GetEntity")
        .Static<&GetSelected>("GetSelected")
        .Raw("new", &NewEntityMgr);

    // GetScript hands out the component, which has no members in Lua.
    Class<ECSScript>(L, "ScriptComponent", kHidden);

    // Id, Name, IsActive and Tag are properties, used without parentheses: e.IsActive = false, not
    // e:IsActive(), which would try to call a boolean. Id writes through SetEntityId for its range
    // check; the other three go straight to the Entity setters. The components come from methods,
    // as in e:GetTransform().
    Class<Entity>(L, "Entity")
        .Property<&Entity::GetId, &SetEntityId>("Id")
        .Property<&Entity::GetName, &Entity::SetName>("Name")
        .Property<&Entity::IsActive, &Entity::SetActive>("IsActive")
        .Property<&Entity::GetTag, &Entity::SetTag>("Tag")
        .Method<&Entity::GetTransform>("GetTransform")
        .Method<&Entity::GetGraphics>("GetGraphics")
        .Method<&Entity::GetRigidBody>("GetRigidBody")
        .Method<&Entity::GetCollider>("GetCollider")
        .Method<&Entity::GetCamera>("GetCamera")
        .Method<&Entity::GetScript>("GetScript")
        .Method<&Entity::GetAnimator>("GetAnimator")
        .New();
}

// One chain per component class. A name given to Property is read and assigned like a field, one
// given to Method is called with a colon, and assigning to a method name or an unknown name raises
// an error that says which it was.
void RegisterComponents(lua_State* L)
{
    // Reading Position gives a copy, so t.Position.X = 5 changes only that copy; a script edits
    // the copy and assigns it back, or calls t:SetPosX(5). Assigning Vec2.new(5) calls
    // SetPosition(5, 0, 0), since components left out are 0. SetFromVec2 names the class
    // explicitly because nothing lets the compiler deduce T when only the function's address is
    // taken.
    Class<ECSTransform>(L, "Transform")
        .Property<&ECSTransform::GetPosition, &SetFromVec2<&ECSTransform::SetPosition, ECSTransform>>("Position")
        .Property<&ECSTransform::GetRotation, &SetFromVec2<&ECSTransform::SetRotation, ECSTransform>>("Rotation")
        .Property<&ECSTransform::GetScale, &SetFromVec2<&ECSTransform::SetScale, ECSTransform>>("Scale")
        .Method<&ECSTransform::GetPosX>("GetPosX")
        .Method<&ECSTransform::GetPosY>("GetPosY")
        .Method<&ECSTransform::GetPosZ>("GetPosZ")
        .Method<&ECSTransform::GetRotX>("GetRotX")
        .Method<&ECSTransform::GetRotY>("GetRotY")
        .Method<&ECSTransform::GetRotZ>("GetRotZ")
        .Method<&ECSTransform::GetScaleX>("GetScaleX")
        .Method<&ECSTransform::GetScaleY>("GetScaleY")
        .Method<&ECSTransform::GetScaleZ>("GetScaleZ")
        .Method<&ECSTransform::SetPosX>("SetPosX")
        .Method<&ECSTransform::SetPosY>("SetPosY")
        .Method<&ECSTransform::SetPosZ>("SetPosZ")
        .Method<&ECSTransform::SetRotX>("SetRotX")
        .Method<&ECSTransform::SetRotY>("SetRotY")
        .Method<&ECSTransform::SetRotZ>("SetRotZ")
        .Method<&ECSTransform::SetScaleX>("SetScaleX")
        .Method<&ECSTransform::SetScaleY>("SetScaleY")
        .Method<&ECSTransform::SetScaleZ>("SetScaleZ")
        .Method<&ECSTransform::Reset>("Reset")
        .New();

    // The per-axis methods cover X and Y only; Z passes through the vector properties, so Velocity
    // = Vec2.new(2, 3) calls SetVelocity(2, 3, 0). The names differ for one quantity: the property
    // is ResultantForce, its axis methods say ResultForce.
    Class<ECSRigidBody>(L, "RigidBody")
        .Property<&ECSRigidBody::GetVelocity, &SetFromVec2<&ECSRigidBody::SetVelocity, ECSRigidBody>>("Velocity")
        .Property<&ECSRigidBody::GetAcceleration, &SetFromVec2<&ECSRigidBody::SetAcceleration, ECSRigidBody>>(
            "Acceleration")
        .Property<&ECSRigidBody::GetForce, &SetFromVec2<&ECSRigidBody::SetForce, ECSRigidBody>>("Force")
        .Property<&ECSRigidBody::GetResultantForce, &SetFromVec2<&ECSRigidBody::SetResultantForce, ECSRigidBody>>(
            "ResultantForce")
        .Property<&ECSRigidBody::GetFriction, &SetFromVec2<&ECSRigidBody::SetFriction, ECSRigidBody>>("Friction")
        .Property<&ECSRigidBody::GetMass, &ECSRigidBody::SetMass>("Mass")
        .Property<&ECSRigidBody::IsDynamic, &ECSRigidBody::SetDynamic>("IsDynamic")
        .Method<&ECSRigidBody::GetVelX>("GetVelX")
        .Method<&ECSRigidBody::GetVelY>("GetVelY")
        .Method<&ECSRigidBody::GetAccX>("GetAccX")
        .Method<&ECSRigidBody::GetAccY>("GetAccY")
        .Method<&ECSRigidBody::GetResultForceX>("GetResultForceX")
        .Method<&ECSRigidBody::GetResultForceY>("GetResultForceY")
        .Method<&ECSRigidBody::GetForceX>("GetForceX")
        .Method<&ECSRigidBody::GetForceY>("GetForceY")
        .Method<&ECSRigidBody::GetFricX>("GetFricX")
        .Method<&ECSRigidBody::GetFricY>("GetFricY")
        .Method<&ECSRigidBody::SetVelX>("SetVelX")
        .Method<&ECSRigidBody::SetVelY>("SetVelY")
        .Method<&ECSRigidBody::SetAccX>("SetAccX")
        .Method<&ECSRigidBody::SetAccY>("SetAccY")
        .Method<&ECSRigidBody::SetResultForceX>("SetResultForceX")
        .Method<&ECSRigidBody::SetResultForceY>("SetResultForceY")
        .Method<&ECSRigidBody::SetForceX>("SetForceX")
        .Method<&ECSRigidBody::SetForceY>("SetForceY")
        .Method<&ECSRigidBody::SetFricX>("SetFricX")
        .Method<&ECSRigidBody::SetFricY>("SetFricY")
        .Method<&ECSRigidBody::Reset>("Reset")
        .New();

    // The shape that "Type" reads, with no members in Lua.
    Class<Collider>(L, "ColliderShape", kHidden);

    // "Type" is not symmetric: reading it returns the shape object from GetCollider, while writing
    // it goes to SetColliderType. GlobalPosition follows the copy rule of the vector properties;
    // the sizes and offsets are set one by one.
    Class<ECSCollider>(L, "Collider")
        .Property<&ECSCollider::GetGlobalPosition, &SetFromVec2<&ECSCollider::SetGlobalPosition, ECSCollider>>(
            "GlobalPosition")
        .Property<&ECSCollider::GetWidth, &ECSCollider::SetWidth>("Width")
        .Property<&ECSCollider::GetHeight, &ECSCollider::SetHeight>("Height")
        .Property<&ECSCollider::GetOffsetX, &ECSCollider::SetOffsetX>("OffsetX")
        .Property<&ECSCollider::GetOffsetY, &ECSCollider::SetOffsetY>("OffsetY")
        .Property<&ECSCollider::GetCollider, &ECSCollider::SetColliderType>("Type")
        .Property<&ECSCollider::IsPenetratable, &ECSCollider::SetPenetratable>("IsPenetratable")
        .Method<&ECSCollider::Reset>("Reset")
        .New();

    // Assigning TexName calls SetTexture, not a plain name setter. RGB carries the three channels
    // in X, Y and Z: Vec2.new(1, 0.5, 0) becomes SetRGB(1, 0.5, 0). Z index and layer are methods
    // only, so g.ZIndex = 2 raises "Graphics has no member 'ZIndex'".
    Class<ECSGraphics>(L, "Graphics")
        .Property<&ECSGraphics::GetTexName, &ECSGraphics::SetTexture>("TexName")
        .Property<&ECSGraphics::GetRGB, &SetFromVec2<&ECSGraphics::SetRGB, ECSGraphics>>("RGB")
        .Property<&ECSGraphics::GetFlipX, &ECSGraphics::SetFlipX>("FlipX")
        .Property<&ECSGraphics::GetFlipY, &ECSGraphics::SetFlipY>("FlipY")
        .Method<&ECSGraphics::GetZIndex>("GetZIndex")
        .Method<&ECSGraphics::SetZIndex>("SetZIndex")
        .Method<&ECSGraphics::GetLayerType>("GetLayerType")
        .Method<&ECSGraphics::SetLayerType>("SetLayerType")
        .Method<&ECSGraphics::GetLayerTypeNumber>("GetLayerTypeNumber")
        .Method<&ECSGraphics::Reset>("Reset")
        .New();

    // The three ReadOnly names have a getter but no setter, so a.TotalFrames = 4 falls through to
    // FailAssignment, which finds the name among the getters and raises "Animator.TotalFrames is
    // read-only". GetFrameCounter is a method and needs its call parentheses.
    Class<ECSAnimator>(L, "Animator")
        .Property<&ECSAnimator::GetLoop, &ECSAnimator::SetLoop>("Loop")
        .Property<&ECSAnimator::GetWidth, &ECSAnimator::SetWidth>("Width")
        .Property<&ECSAnimator::GetHeight, &ECSAnimator::SetHeight>("Height")
        .Property<&ECSAnimator::GetMissingFrames, &ECSAnimator::SetMissingFrames>("MissingFrames")
        .Property<&ECSAnimator::GetTime, &ECSAnimator::SetTime>("Time")
        .ReadOnly<&ECSAnimator::GetTotalFrames>("TotalFrames")
        .ReadOnly<&ECSAnimator::GetTextureOffsetX>("TextureOffsetX")
        .ReadOnly<&ECSAnimator::GetTextureOffsetY>("TextureOffsetY")
        .Method<&ECSAnimator::GetFrameCounter>("GetFrameCounter")
        .Method<&ECSAnimator::Reset>("Reset")
        .New();

    // Main is a property backed by IsMain and SetMain, so a script writes c.Main = true.
    Class<ECSCamera>(L, "Camera")
        .Property<&ECSCamera::IsMain, &ECSCamera::SetMain>("Main")
        .Property<&ECSCamera::GetZoom, &ECSCamera::SetZoom>("Zoom")
        .Method<&ECSCamera::Reset>("Reset")
        .New();

    // Color goes straight to ECSText::SetColor, which takes the value whole, unlike RGB of
    // Graphics, which SetFromVec2 splits into three numbers.
    Class<ECSText>(L, "Text")
        .Property<&ECSText::GetInput, &ECSText::SetInput>("Input")
        .Property<&ECSText::GetSize, &ECSText::SetSize>("Size")
        .Property<&ECSText::GetColor, &ECSText::SetColor>("Color")
        .Method<&ECSText::Reset>("Reset")
        .New();
}

}  // namespace ENGINE
