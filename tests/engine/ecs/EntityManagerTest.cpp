/*
 * Exercises the manager that hands out a fixed set of entity records and ties them to slots in
 * shared component pools. CreateEntity activates the lowest inactive record, _CreateComponent
 * points it at its pool slot, and DeleteEntity deactivates it while the pointers stay, so a reused
 * record carries over part of its former life. The fixture builds the pools before the manager and
 * clears the engine log before a test, which lets the tests count log lines exactly. The last test
 * covers the process-wide instance and a manager that gets its pools later.
 */
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSText.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/EntityManager.h"
#include "engine/script/ECSScript.h"

#include <gtest/gtest.h>

#include "EcsFixture.h"

using namespace ENGINE;
using testsupport::EcsWorld;

TEST_F(EcsWorld, RecordsAreNumberedAndLookedUpByIdWithinRange)
{
    EXPECT_EQ(entities.GetEntity(-1), nullptr);
    EXPECT_EQ(entities.GetEntity(kMaxEntities), nullptr);
    ASSERT_NE(entities.GetEntity(kMaxEntities - 1), nullptr);
    EXPECT_EQ(entities.GetEntity(kMaxEntities - 1)->GetId(), kMaxEntities - 1);
    EXPECT_EQ(entities.GetEntity(0), &entities.GetEntities()[0]);
    const Entity& fresh = *entities.GetEntity(5);
    EXPECT_EQ(fresh.GetName(), "New Entity");
    EXPECT_FALSE(fresh.IsActive());
    EXPECT_EQ(fresh.GetTag(), "");
    for (int t = 0; t < kComponentTypeCount; ++t) EXPECT_EQ(fresh.GetComponent(static_cast<ComponentType>(t)), nullptr);
}

TEST_F(EcsWorld, CreateTakesTheLowestFreeIdAndFailsWhenAllAreActive)
{
    for (int i = 0; i < kMaxEntities; ++i) {
        Entity* e = entities.CreateEntity();
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->GetId(), i);
        ASSERT_TRUE(e->IsActive());
    }
    // Running out is reported on standard output, not in the engine log, hence the capture.
    testing::internal::CaptureStdout();
    EXPECT_EQ(entities.CreateEntity(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "NO MORE ENTITY. INCREASE MAX!!!!\n");

    // 7 is freed before 2 to show that ids come back in ascending order and not in the order of
    // deletion.
    entities.DeleteEntity(entities.GetEntity(7));
    entities.DeleteEntity(entities.GetEntity(2));
    EXPECT_EQ(entities.CreateEntity()->GetId(), 2);
    EXPECT_EQ(entities.CreateEntity()->GetId(), 7);
    testing::internal::CaptureStdout();
    EXPECT_EQ(entities.CreateEntity(), nullptr);
    testing::internal::GetCapturedStdout();
}

TEST_F(EcsWorld, DeletedRecordsKeepTheirPointersAndComeBackAsDeletionLeftThem)
{
    Entity* e = Dirty();
    const int id = e->GetId();
    Component* pointers[kComponentTypeCount];
    // The pointers are saved before the deletion, so that the loop below can tell a kept pointer
    // from a merely non-null one.
    for (int t = 0; t < kComponentTypeCount; ++t) pointers[t] = e->GetComponent(static_cast<ComponentType>(t));

    entities.DeleteEntity(e);
    EXPECT_FALSE(e->IsActive());
    for (int t = 0; t < kComponentTypeCount; ++t)
        EXPECT_EQ(e->GetComponent(static_cast<ComponentType>(t)), pointers[t]) << "type " << t;
    EXPECT_EQ(e->GetGraphics()->GetTexName(), "") << "the texture name is cleared";
    EXPECT_EQ(e->GetGraphics()->GetTexture(), nullptr);

    Entity* again = entities.CreateEntity();
    ASSERT_EQ(again, e);
    EXPECT_EQ(again->GetId(), id);
    EXPECT_EQ(again->GetName(), "New Entity");
    EXPECT_EQ(again->GetTag(), "");
    // Name and tag are back at their defaults, but the components differ: transform and rigid body
    // read as reset, while camera, text and scripts still hold the values from Dirty. Whoever
    // reuses the record has to set those again.
    EXPECT_EQ(again->GetTransform()->GetPosX(), 0.0f) << "reset";
    EXPECT_FALSE(again->GetRigidBody()->HasGravity()) << "reset";
    EXPECT_EQ(again->GetCamera()->GetZoom(), 7.0f) << "the camera keeps its values";
    EXPECT_TRUE(again->GetCamera()->IsMain());
    EXPECT_EQ(again->GetText()->GetInput(), "Hi");
    EXPECT_EQ(again->GetScript()->GetScripts().size(), 1u);
}

// IS_ACTIVE false switches off the record that CreateEntity had just activated, and a free record
// is simply an inactive one.
TEST_F(EcsWorld, AnInactivePrefabLeavesItsRecordFreeForTheNextCreate)
{
    Entity* e = Prefab(R"({"ARCHETYPE": {"IS_ACTIVE": false, "TRANSFORM": {}}})");
    EXPECT_FALSE(e->IsActive());
    EXPECT_EQ(entities.CreateEntity(), e);
}

TEST_F(EcsWorld, NullEntitiesAreLoggedAndIgnored)
{
    entities.DeleteEntity(nullptr);
    entities.ResetEntity(nullptr);
    entities._CreateComponent(nullptr, ComponentType::TRANSFORM);
    ASSERT_EQ(EngineLog.size(), 3u);
    EXPECT_EQ(EngineLog[0], "EntityManager::DeleteEntity: entity is null.");
    EXPECT_EQ(EngineLog[1], "EntityManager::ResetEntity: entity is null.");
    EXPECT_EQ(EngineLog[2], "EntityManager::_CreateComponent: entity is null.");
}

TEST_F(EcsWorld, ARenumberedRecordActsOnlyOnItself)
{
    // Scripts may write an entity's id; the manager goes by the record's slot.
    Entity* kept = entities.CreateEntity();     // slot 0
    Entity* renamed = entities.CreateEntity();  // slot 1
    // Both records now carry id 0, but the second still sits in slot 1. Going by the id would
    // attach the components of slot 0 and delete the wrong record.
    renamed->SetId(kept->GetId());
    entities._CreateComponent(renamed, ComponentType::COLLIDER);
    EXPECT_EQ(renamed->GetCollider(), &components.Pool<ECSCollider>()[1]);
    EXPECT_EQ(renamed->GetRigidBody(), &components.Pool<ECSRigidBody>()[1]);

    entities.DeleteEntity(renamed);
    EXPECT_FALSE(renamed->IsActive());
    EXPECT_TRUE(kept->IsActive()) << "deleting a record deactivated the one its id names";
}

TEST_F(EcsWorld, EntitiesOfAnotherManagerGetNoComponentsFromThisOne)
{
    EntityManager other(&components);
    // Building the other manager made it the process-wide instance, so the fixture's manager is
    // put back.
    EntityManager::SetInstance(&entities);
    Entity* stranger = other.CreateEntity();
    entities._CreateComponent(stranger, ComponentType::TRANSFORM);
    EXPECT_EQ(stranger->GetTransform(), nullptr);
    ASSERT_EQ(EngineLog.size(), 1u);
    EXPECT_EQ(EngineLog[0], "EntityManager::_CreateComponent: entity id 0 has no record.");
    Entity standalone;
    entities._CreateComponent(&standalone, ComponentType::TRANSFORM);
    EXPECT_EQ(standalone.GetTransform(), nullptr);

    Entity* mine = entities.CreateEntity();
    // Both entities have id 0 in their own managers, so a deletion that went by id alone would hit
    // the wrong one.
    entities.DeleteEntity(stranger);
    EXPECT_FALSE(stranger->IsActive());
    EXPECT_TRUE(mine->IsActive()) << "a stranger's deletion reached this manager's record of its id";
}

TEST(EntityManager, TheLastBuiltManagerIsTheProcessWideOne)
{
    ComponentManager components;
    {
        EntityManager first(&components);
        EXPECT_EQ(EntityManager::GetInstance(), &first);
        EXPECT_EQ(first.GetComponentManager(), &components);
    }
    // Destroying the current instance leaves null behind rather than a dangling pointer.
    EXPECT_EQ(EntityManager::GetInstance(), nullptr);

    // The engine's order: the manager first, then its pools.
    EntityManager manager;
    EXPECT_EQ(EntityManager::GetInstance(), &manager);
    EngineLog.clear();
    Entity* e = manager.CreateEntity();
    // Without pools the request is logged and dropped, and the entity stays usable: the same call
    // works once SetComponentManager has run.
    manager._CreateComponent(e, ComponentType::TRANSFORM);
    EXPECT_EQ(e->GetTransform(), nullptr);
    ASSERT_EQ(EngineLog.size(), 1u);
    EXPECT_EQ(EngineLog[0], "EntityManager::_CreateComponent: no component pools.");
    manager.SetComponentManager(&components);
    manager._CreateComponent(e, ComponentType::TRANSFORM);
    EXPECT_EQ(e->GetTransform(), &components.Pool<ECSTransform>()[e->GetId()]);
}
