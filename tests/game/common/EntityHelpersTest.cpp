// Building entities with exactly the components asked for.
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/EntityManager.h"

#include "EntityPoolFixture.h"

using namespace ENGINE;
using ::testing::ElementsAre;

namespace {

class EntityHelpers : public EntityPoolFixture {};

}  // namespace

// Reuse is the hard case: the deleted entity still holds its component pointers, so
// CreateEntityWith has to drop what was not asked for as well as add what was.
TEST_F(EntityHelpers, AReusedSlotGetsExactlyTheComponentsAskedFor)
{
    // A slot whose last occupant had a collider (with its body), a script and
    // an animator, deleted the way the game deletes: the pointers stay.
    Entity* old =
        Make({ComponentType::TRANSFORM, ComponentType::COLLIDER, ComponentType::SCRIPTS, ComponentType::ANIMATION});
    Entity* partner = Make({ComponentType::COLLIDER});
    // Touch reads both colliders without a null check, so each entity needs one before this call.
    Touch(old, partner);
    const int slot = old->GetId();
    entities->DeleteEntity(old);
    // Confirms the leftovers exist; if deletion had cleared them, the checks for absent components
    // below would pass without testing anything.
    ASSERT_NE(old->GetScript(), nullptr);

    Entity* sprite = GAME::CreateEntityWith({ComponentType::TRANSFORM, ComponentType::GRAPHICS});
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetId(), slot);
    EXPECT_TRUE(sprite->IsActive());
    EXPECT_NE(sprite->GetTransform(), nullptr);
    EXPECT_NE(sprite->GetGraphics(), nullptr);
    for (const ComponentType absent :
         {ComponentType::RIGID_BODY, ComponentType::COLLIDER, ComponentType::CAMERA, ComponentType::SCRIPTS,
          ComponentType::ANIMATION, ComponentType::TEXTING, ComponentType::AI})
        EXPECT_EQ(sprite->GetComponent(absent), nullptr) << ToIndex(absent);
    EXPECT_EQ(sprite->GetName(), "New Entity");
    EXPECT_EQ(sprite->GetTag(), "");
}

// Covers what a reused collider and body could carry over: field values, and contacts recorded on
// either side.
TEST_F(EntityHelpers, AColliderComesWithItsBodyAtTheDefaultsAndTouchingNothing)
{
    Entity* old = Make({ComponentType::COLLIDER});
    Entity* partner = Make({ComponentType::COLLIDER});
    Touch(old, partner);
    // Left over from a detached record: values no reset put back.
    old->GetCollider()->SetWidth(3.0f);
    old->GetRigidBody()->SetDynamic(true);
    // Detached only after the values are changed, since the entity's getters are the way to reach
    // the records. DeleteEntity then finds neither component on the entity.
    old->RemoveComponent(ComponentType::COLLIDER);
    old->RemoveComponent(ComponentType::RIGID_BODY);
    entities->DeleteEntity(old);

    Entity* hat = GAME::CreateEntityWith({ComponentType::TRANSFORM, ComponentType::COLLIDER});
    ASSERT_EQ(hat, old);
    ASSERT_NE(hat->GetCollider(), nullptr);
    ASSERT_NE(hat->GetRigidBody(), nullptr) << "every collider has a body";
    EXPECT_FLOAT_EQ(hat->GetCollider()->GetWidth(), 0.0f);
    EXPECT_FALSE(hat->GetRigidBody()->IsDynamic());
    EXPECT_FLOAT_EQ(hat->GetRigidBody()->GetFricY(), 0.99f);
    EXPECT_TRUE(hat->GetCollider()->GetTouchList().empty());
    // The new entity has the same address as the old one, so a stale entry in the partner's list
    // would now read as a contact with the hat.
    EXPECT_TRUE(partner->GetCollider()->GetTouchList().empty()) << "forgotten on both sides";
    EXPECT_EQ(GAME::FindContact(hat, "New Entity", true).entity, nullptr);
}

TEST_F(EntityHelpers, NoFreeEntityGivesNull)
{
    // Marking the slots active is enough to fill the pool, without creating anything. Callers have
    // to be ready for the null that follows.
    for (Entity& entity : entities->GetEntities()) entity.SetActive(true);
    testing::internal::CaptureStdout();
    EXPECT_EQ(GAME::CreateEntityWith({ComponentType::TRANSFORM}), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "NO MORE ENTITY. INCREASE MAX!!!!\n");
}
