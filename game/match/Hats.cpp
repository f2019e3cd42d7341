/*
 * Builds the real hat component by component and fake hats from a prefab, and runs the fake hats'
 * lifetimes. CreateFakeHat adds a record to the shared FakeHats list, UpdateFakeHats ages those
 * records and deletes a hat whose time is up, and ForgetFakeHat removes a record early. An expiry
 * also reaches the players: birds tagged as fake hat wearers lose their hat and return to the
 * plain player tag. The real hat gets no record, so nothing here times it out.
 */
#include "game/match/Hats.h"

#include <algorithm>

#include "engine/core/EngineLog.h"
#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "game/birds/CharacterClass.h"
#include "game/common/EntityEdits.h"
#include "game/common/EntityHelpers.h"
#include "game/common/PlayerTags.h"
#include "game/match/MatchGlobals.h"
#include "game/match/Player.h"

namespace GAME {

namespace {

using ENGINE::ComponentType;

constexpr float kStep = ENGINE::EngineTime::kFixedStep;
constexpr float kHatSize = 1.0f;
constexpr float kHatFrictionX = 0.965f;
constexpr float kFakeHatFrictionX = 0.98f;
constexpr int kHatZIndex = 6;

// Where a new hat's two sparkles stand, from the hat's position.
const ENGINE::Vector2D kSparkleOffsets[] = {{0.2f, -0.1f, 0.0f}, {-0.1f, 0.1f, 0.0f}};

void AddSparkles(const ENGINE::Vector2D& at)
{
    for (const ENGINE::Vector2D& offset : kSparkleOffsets) {
        ENGINE::Entity* sparkle = CreatePrefabEntity(kSparklePrefab);
        // Running out of entities ends the loop, so a hat can have two sparkles, one or none.
        if (!sparkle) return;
        ENGINE::AddTag(kSparkleTag);
        sparkle->SetTag(kSparkleTag);
        PlaceAt(sparkle, at.X + offset.X, at.Y + offset.Y, 0.0f);
    }
}

// Every worn fake hat goes when one expires.
void StripFakeHats(std::span<Player* const> players)
{
    for (Player* player : players) {
        CharacterClass* character = player ? player->m_character.get() : nullptr;
        ENGINE::Entity* entity = character ? character->GetEntity() : nullptr;
        // The tag decides who is stripped, not m_hasHat; both are changed together so that they
        // keep agreeing.
        if (!entity || entity->GetTag() != kFakeHatWearerTag) continue;
        character->m_hasHat = false;
        entity->SetTag(kPlayerTag);
    }
}

}  // namespace

ENGINE::Entity* CreateHat(const ENGINE::Vector2D& position, const ENGINE::Vector2D& velocity, bool dropped)
{
    ENGINE::Entity* hat = CreateEntityWith(
        {ComponentType::TRANSFORM, ComponentType::GRAPHICS, ComponentType::COLLIDER, ComponentType::RIGID_BODY});
    if (!hat) return nullptr;

    // The four components were requested just above, so they are used without a check.
    // CreateFakeHat tests for its components because there the prefab decides which ones exist.
    ENGINE::ECSGraphics& graphics = *hat->GetGraphics();
    graphics.SetTexture(kHatName);
    graphics.SetRGB(1.0f, 1.0f, 1.0f);
    ENGINE::AddTag(kNewHatTag);
    hat->SetTag(kNewHatTag);
    hat->SetName(kHatName);
    ENGINE::ECSTransform& transform = *hat->GetTransform();
    transform.SetScaleX(1.0f);
    transform.SetScaleY(1.0f);

    ENGINE::ECSCollider& collider = *hat->GetCollider();
    collider.SetWidth(kHatSize);
    collider.SetHeight(kHatSize);
    MakePenetratableCircle(hat);

    graphics.SetLayerType(ENGINE::LayerType::GAMEOBJECTS);
    graphics.SetZIndex(kHatZIndex);

    ENGINE::ECSRigidBody& body = *hat->GetRigidBody();
    // A round's hat waits at its spawn point; a knocked-off one falls.
    body.SetGravity(dropped);
    if (!dropped) AddSparkles(position);
    body.SetDynamic(true);
    body.SetFricX(kHatFrictionX);

    transform.SetPosition(position.X, position.Y, position.Z);
    body.SetVelX(velocity.X);
    body.SetVelY(velocity.Y);
    return hat;
}

ENGINE::Entity* CreateFakeHat(const ENGINE::Vector2D& position, const ENGINE::Vector2D& velocity, float lifetime,
                              const std::string& prefab)
{
    ENGINE::Entity* fake = CreatePrefabEntity(prefab);
    if (!fake) return nullptr;
    MakePenetratableCircle(fake);
    PlaceAt(fake, position.X, position.Y, position.Z);
    if (ENGINE::ECSRigidBody* body = fake->GetRigidBody()) {
        body->SetVelocity(velocity.X, velocity.Y, velocity.Z);
        body->SetFricX(kFakeHatFrictionX);
    }
    if (ENGINE::ECSGraphics* graphics = fake->GetGraphics()) graphics->SetZIndex(kHatZIndex);
    FakeHats.push_back({0.0f, lifetime, fake});
    return fake;
}

void UpdateFakeHats(std::span<Player* const> players)
{
    for (auto it = FakeHats.begin(); it != FakeHats.end(); ++it) {
        if (!it->entity || it->entity->GetTag() != kFakeHatTag) continue;  // taken: not this list's any more
        // Age is tested before it grows: a lifetime of 0.04 s takes three calls to pass (0.0167,
        // 0.0333, 0.05), and the fourth call deletes the hat.
        if (it->age < it->lifetime) {
            it->age += kStep;
            continue;
        }
        // The entity goes first, while the record still holds its pointer. The erase invalidates
        // the iterator, hence the return below; records further along do not age in this frame.
        DeleteGameEntity(it->entity);
        FakeHats.erase(it);
        StripFakeHats(players);
        return;
    }
}

void ForgetFakeHat(const ENGINE::Entity* fakeHat)
{
    // Only addresses are compared, so the hat itself is not read; a pointer without a record
    // changes nothing.
    std::erase_if(FakeHats, [fakeHat](const TimedEntity& record) { return record.entity == fakeHat; });
}

}  // namespace GAME
