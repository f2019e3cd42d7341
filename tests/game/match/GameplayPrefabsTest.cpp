// The gameplay prefabs and the match test scene, read through the real
// serializer with their real textures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/CoreEngine.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/EntityManager.h"
#include "engine/graphics/ResTexture.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Serializer.h"
#include "game/birds/CharacterClass.h"
#include "game/common/EntityHelpers.h"
#include "support/GlTestWindow.h"

using namespace ENGINE;

namespace {

// Every test starts on its own engine, since TearDown destroys it. The window comes first in SetUp
// because loading real textures needs its GL context. The entities pointer belongs to the engine
// and is valid only until TearDown.
class GameplayPrefabs : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::GlTestWindow::Get();
        entities = CoreEngine::GetEngine()->m_entityManager.get();
    }
    void TearDown() override
    {
        // The order matters: entities go first while their textures and the manager still exist,
        // then the loaded resources, then the engine that owns the manager. Inactive slots are
        // already free and are passed over.
        for (Entity& entity : entities->GetEntities())
            if (entity.IsActive()) entities->DeleteEntity(&entity);
        ResourceManager::GetInstance()->UnloadAll();
        CoreEngine::DestroyEngine();
    }
    EntityManager* entities = nullptr;
};

}  // namespace

TEST_F(GameplayPrefabs, EffectPrefabsAreActiveSpriteSheetsThatPlayOnce)
{
    const struct {
        const char* prefab;
        const char* texture;
        int columns;
        int rows;
    } effects[] = {
        {"JumpDustPrefab", "VFX_JumpDust", 4, 2},         {"KnockbackPrefab", "VFX_Knockback", 3, 2},
        {"LandDustPrefab", "VFX_LandDust", 4, 2},         {"RunDustPrefab", "VFX_RunDust", 3, 2},
        {"SpecialActiveRed", "VFX_Aura_Red", 4, 2},       {"SpecialActiveBlue", "VFX_Aura_Blue", 4, 2},
        {"SpecialActiveYellow", "VFX_Aura_Yellow", 4, 2}, {"SpecialActiveGreen", "VFX_Aura_Green", 4, 2},
    };
    // Stops the test when the two lists differ in length, because the loop uses one index for
    // both.
    ASSERT_EQ(std::size(effects), GAME::kEffectPrefabs.size());
    for (size_t i = 0; i < std::size(effects); ++i) {
        const auto& e = effects[i];
        EXPECT_STREQ(GAME::kEffectPrefabs[i], e.prefab) << "made in this order";
        Entity* effect = GAME::CreatePrefabEntity(e.prefab);
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->IsActive()) << e.prefab;
        ASSERT_NE(effect->GetTransform(), nullptr) << e.prefab;
        ASSERT_NE(effect->GetGraphics(), nullptr) << e.prefab;
        ASSERT_NE(effect->GetAnimator(), nullptr) << e.prefab;
        // An effect is only a picture: without collider, body or script it cannot touch the match.
        EXPECT_EQ(effect->GetCollider(), nullptr) << e.prefab;
        EXPECT_EQ(effect->GetRigidBody(), nullptr) << e.prefab;
        EXPECT_EQ(effect->GetScript(), nullptr) << e.prefab;

        const ECSGraphics& graphics = *effect->GetGraphics();
        EXPECT_EQ(graphics.GetTexName(), e.texture);
        ASSERT_NE(graphics.GetTexture(), nullptr) << e.texture << " is a generated texture";
        // The size stored in the component must be that of the loaded image, not a number left in
        // the prefab.
        EXPECT_EQ(graphics.GetTextureWidth(), graphics.GetTexture()->GetWidth()) << e.prefab;
        EXPECT_EQ(graphics.GetTextureHeight(), graphics.GetTexture()->GetHeight()) << e.prefab;

        const ECSAnimator& animator = *effect->GetAnimator();
        EXPECT_FALSE(animator.GetLoop()) << e.prefab;
        EXPECT_EQ(animator.GetWidth(), e.columns) << e.prefab;
        EXPECT_EQ(animator.GetHeight(), e.rows) << e.prefab;
        // The sheet has no empty cells, so a 4 by 2 sheet plays 8 frames and one frame covers 1/4
        // of the width and 1/2 of the height. A 3 by 2 sheet plays 6 frames, each 1/3 wide.
        EXPECT_EQ(animator.GetTotalFrames(), e.columns * e.rows) << e.prefab;
        EXPECT_EQ(animator.GetMissingFrames(), 0) << e.prefab;
        EXPECT_FLOAT_EQ(animator.GetTextureOffsetX(), 1.0f / float(e.columns)) << e.prefab;
        EXPECT_FLOAT_EQ(animator.GetTextureOffsetY(), 1.0f / float(e.rows)) << e.prefab;
        EXPECT_GT(animator.GetTime(), 0.0f) << e.prefab;
    }
}

TEST_F(GameplayPrefabs, EveryPrefabLoadsActive)
{
    // An inactive prefab would leave its entity free for the next creation
    // while the object that loaded it still uses it.
    int prefabs = 0;
    // The folder is read at run time, so a new prefab is covered without a change here. The path
    // is relative, so the test has to run from the directory that holds Assets.
    for (const auto& file : std::filesystem::directory_iterator("Assets/Prefab")) {
        if (file.path().extension() != ".prefab") continue;
        ++prefabs;
        const std::string name = file.path().stem().string();
        Entity* entity = GAME::CreatePrefabEntity(name);
        ASSERT_NE(entity, nullptr);
        EXPECT_TRUE(entity->IsActive()) << name;
        EXPECT_NE(entity->GetTransform(), nullptr) << name;
        // Frees the slot at once, so the number of prefabs does not add up to a crowd of live
        // entities.
        entities->DeleteEntity(entity);
    }
    // A folder without prefab files would skip the whole loop and pass without having checked
    // anything.
    EXPECT_GT(prefabs, 0);
}

TEST_F(GameplayPrefabs, AMissingPrefabGivesAnEntityWithoutComponents)
{
    // Leaves a freed slot that once had a collider. The next creation takes the same slot, which
    // the pointer comparison confirms, so a component left over from the old entity would show up
    // below.
    Entity* old = entities->CreateEntity();
    entities->_CreateComponent(old, ComponentType::COLLIDER);
    entities->DeleteEntity(old);
    Entity* entity = GAME::CreatePrefabEntity("NoSuchPrefab");
    ASSERT_EQ(entity, old);
    EXPECT_TRUE(entity->IsActive());
    // Goes through every component type, the transform included: callers get a live entity for an
    // unknown name, but must expect null from each getter.
    for (int t = 0; t < kComponentTypeCount; ++t)
        EXPECT_EQ(entity->GetComponent(static_cast<ComponentType>(t)), nullptr) << t;
}

TEST_F(GameplayPrefabs, TheMatchTestSceneHasACameraAndAStaticGround)
{
    // The scene is read from the test support folder straight through the serializer. Its entities
    // fill the slots in file order, so the camera is 0 and the ground is 1.
    Scene scene("MatchHarness", "tests\\support\\game\\MatchHarness.json", "MatchHarness.json", 0);
    ASSERT_TRUE(Serializer::GetInstance()->_LoadScene(scene));
    Entity& camera = *entities->GetEntity(0);
    EXPECT_TRUE(camera.IsActive());
    EXPECT_EQ(camera.GetName(), "Main Camera");
    ASSERT_NE(camera.GetCamera(), nullptr);
    EXPECT_FLOAT_EQ(camera.GetCamera()->GetZoom(), 5.0f);

    Entity& ground = *entities->GetEntity(1);
    EXPECT_TRUE(ground.IsActive());
    EXPECT_EQ(ground.GetName(), "Ground");
    EXPECT_EQ(ground.GetTag(), "Ground");
    ASSERT_NE(ground.GetCollider(), nullptr);
    ASSERT_NE(ground.GetRigidBody(), nullptr);
    // The ground must not be dynamic, or it would move under the birds standing on it.
    EXPECT_FALSE(ground.GetRigidBody()->IsDynamic());
    // The first GetCollider gives the entity's component, the second the physics shape inside it.
    EXPECT_EQ(ground.GetCollider()->GetCollider()->GetType(), ColliderType::AABB);
    EXPECT_FLOAT_EQ(ground.GetCollider()->GetWidth(), 17.8f);
    ASSERT_NE(ground.GetGraphics(), nullptr);
    EXPECT_NE(ground.GetGraphics()->GetTexture(), nullptr) << ground.GetGraphics()->GetTexName();
    // Slot 2 exists but is unused, which shows that the scene holds no third entity.
    EXPECT_FALSE(entities->GetEntity(2)->IsActive());
}
