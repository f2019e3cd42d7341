/*
 * Tests how the AI system equips entities tagged "Enemy" with their components and resets those
 * components on each update. Tests create tagged entities, run Update by hand as one frame, then
 * read the entity list and the components back. The order within a frame matters, as values set
 * between updates are used once before being overwritten. The last test also follows the reference
 * count of the shared texture through the resource manager.
 */
#include "engine/core/AISystem.h"

#include <gtest/gtest.h>

#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSAI.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/EntityManager.h"
#include "engine/graphics/ResTexture.h"
#include "engine/scene/ResourceManager.h"
#include "support/GlTestWindow.h"

using namespace ENGINE;

namespace {

class AISystemTest : public ::testing::Test {
protected:
    // Makes an entity without components, so whatever a test finds on it later was added by the
    // test or by Update.
    Entity* Tagged(const std::string& tag, bool active = true)
    {
        Entity* entity = m_entities.CreateEntity();
        entity->SetTag(tag);
        entity->SetActive(active);
        return entity;
    }

    // Declared before m_entities, which is given its address; members are built in this order and
    // destroyed in reverse.
    ComponentManager m_components;
    EntityManager m_entities{&m_components};
    AISystem m_ai;
};

}  // namespace

TEST_F(AISystemTest, EnemyIsEquippedInTheSameFrame)
{
    Entity* enemy = Tagged("Enemy");
    // The collider exists before the first update, so the test can see which of its scene values
    // are used and which are replaced.
    m_entities._CreateComponent(enemy, ComponentType::COLLIDER);
    enemy->GetCollider()->SetWidth(2.0f);
    enemy->GetCollider()->SetGlobalPosition(3.0f, 4.0f, 0.0f);

    m_ai.Update(m_entities);
    ASSERT_EQ(m_ai.GetEntities(), std::vector<Entity*>{enemy});
    ECSCollider* collider = enemy->GetCollider();
    ECSRigidBody* body = enemy->GetRigidBody();
    ASSERT_NE(collider, nullptr);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(enemy->GetGraphics(), nullptr);
    ASSERT_NE(enemy->GetAnimator(), nullptr);
    ASSERT_NE(enemy->GetAI(), nullptr);

    // The cast gives null for any other shape, so this also checks that the collider became a
    // circle.
    const auto* circle = dynamic_cast<const Collider_Circle*>(collider->GetCollider());
    ASSERT_NE(circle, nullptr);
    // The radius comes from the width before that width is replaced: 2.0 / 2 = 1.0. The width
    // itself reads 0.7 after the same update.
    EXPECT_EQ(circle->GetRadius(), 1.0f);  // half the scene's width in the first frame
    EXPECT_EQ(circle->GetCenter().X, 3.0f);
    EXPECT_EQ(circle->GetCenter().Y, 4.0f);
    EXPECT_EQ(circle->GetRotation(), 0.0f);
    EXPECT_EQ(collider->GetWidth(), 0.7f);
    EXPECT_EQ(collider->GetHeight(), 0.7f);
    EXPECT_EQ(collider->GetOffsetX(), 0.05f);
    EXPECT_EQ(collider->GetOffsetY(), 0.35f);
    EXPECT_TRUE(body->IsDynamic());
    EXPECT_TRUE(body->HasGravity());
    EXPECT_EQ(body->GetMass(), 1.0f);
    EXPECT_EQ(enemy->GetGraphics()->GetTexName(), "Dodo_Animate_Idle_512x512");
    EXPECT_EQ(enemy->GetAI()->GetValue(), 0.0f);

    // Every frame again: values set in between last until the end of the frame.
    collider->SetWidth(5.0f);
    body->SetMass(9.0f);
    enemy->GetAI()->SetValue(3.0f);
    m_ai.Update(m_entities);
    // The width of 5 set above is read first, 5 / 2 = 2.5, and then put back to 0.7.
    EXPECT_EQ(static_cast<const Collider_Circle*>(enemy->GetCollider()->GetCollider())->GetRadius(), 2.5f);
    m_ai.Update(m_entities);
    // Nothing changed the width this time, so the radius follows from the reset value: 0.7 / 2 =
    // 0.35.
    EXPECT_FLOAT_EQ(static_cast<const Collider_Circle*>(enemy->GetCollider()->GetCollider())->GetRadius(), 0.35f);
    EXPECT_EQ(body->GetMass(), 1.0f);
    EXPECT_EQ(enemy->GetAI()->GetValue(), 0.0f);
}

TEST_F(AISystemTest, OtherTagsAndInactiveEnemiesAreLeftAlone)
{
    std::vector<Entity*> untouched;
    // The tag must match exactly: other case, a suffix, a leading blank or an empty tag do not
    // count as an enemy.
    for (const char* tag : {"enemy", "ENEMY", "Enemy2", " Enemy", "", "Player"}) untouched.push_back(Tagged(tag));
    Entity* enemy = Tagged("Enemy");
    untouched.push_back(Tagged("Enemy", false));  // last: an inactive record is handed out again

    m_ai.Update(m_entities);
    EXPECT_EQ(m_ai.GetEntities(), std::vector<Entity*>{enemy});
    for (Entity* entity : untouched) {
        EXPECT_EQ(entity->GetCollider(), nullptr) << entity->GetTag();
        EXPECT_EQ(entity->GetRigidBody(), nullptr) << entity->GetTag();
        EXPECT_EQ(entity->GetGraphics(), nullptr) << entity->GetTag();
        EXPECT_EQ(entity->GetAI(), nullptr) << entity->GetTag();
    }
    // The list follows the tags at each update, so an entity that is no longer an enemy drops out
    // of it.
    enemy->SetTag("Friend");
    m_ai.Update(m_entities);
    EXPECT_TRUE(m_ai.GetEntities().empty());
}

TEST_F(AISystemTest, EnemyHoldsOneReferenceOfItsSheetWhateverTheFrames)
{
    testsupport::GlTestWindow::Get();
    testsupport::GlScratchDir dir("aisystem");
    ResourceManager* resources = ResourceManager::GetInstance();
    // The resource manager is shared by the whole program, so it is emptied before and after the
    // test to keep the counts from depending on other tests.
    resources->UnloadAll();
    testsupport::WritePng(dir.OsPath() + "/Dodo.png", 1, 1, 3, {1, 2, 3});
    // Registered under the name the AI system uses, not under its file name, so the enemy picks up
    // this 1x1 picture.
    resources->_Add(std::make_unique<ResTexture>(dir.EnginePath() + "\\Dodo.png", true, AISystem::kTexture));
    Entity* enemy = Tagged("Enemy");
    for (int frame = 0; frame < 5; ++frame) m_ai.Update(m_entities);
    // One reference belongs to the entry added above and one to the enemy. Taking a new one in
    // each of the five updates would give 6.
    EXPECT_EQ(resources->Peek(AISystem::kTexture)->GetReferenceCount(), 2);
    ASSERT_NE(enemy->GetGraphics()->GetTexture(), nullptr);
    // Deleting the entity must give its reference back, leaving the one from the added entry.
    m_entities.DeleteEntity(enemy);
    EXPECT_EQ(resources->Peek(AISystem::kTexture)->GetReferenceCount(), 1);
    resources->UnloadAll();
}
