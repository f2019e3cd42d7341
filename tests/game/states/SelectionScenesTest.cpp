// The character and map selection scenes, read by name through the real scene
// manager with their real textures and prefabs, and the pieces the two
// screens look up in them.
#include <cmath>
#include <string>

#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/physics/Collider.h"
#include "game/common/EntityQueries.h"
#include "game/states/CharacterSelection.h"
#include "game/states/MapSelection.h"
#include "game/states/ScreenFixture.h"

using namespace screentest;

namespace {

class SelectionScenes : public ScreenFixture {
protected:
    // Enters the state: its scene, prefabs and every texture they name load.
    void EnterCleanly(int state)
    {
        ExpectStateEntersCleanly(h, state);
        if (HasFatalFailure()) return;
        for (ENGINE::Entity& e : h.Entities().GetEntities()) {
            if (!e.IsActive() || !e.GetGraphics()) continue;
            EXPECT_NE(e.GetGraphics()->GetTexture(), nullptr) << e.GetName() << ": " << e.GetGraphics()->GetTexName();
        }
    }
    static void ExpectPresent(const std::string& tag) { EXPECT_FALSE(GAME::FindEntitiesByTag(tag).empty()) << tag; }
};

}  // namespace

TEST_F(SelectionScenes, CharacterSelectionHasEveryPieceTheScreenLooksUp)
{
    EnterCleanly(GAME::GS_CHARACTERSELECTION);
    for (const GAME::CharacterSelectRow& row : GAME::CharacterSelectRows) {
        ENGINE::Entity* button = Tagged(row.tag);
        ASSERT_NE(button, nullptr) << row.tag;
        EXPECT_TRUE(IsWhite(*button)) << row.tag;
        ASSERT_NE(button->GetCollider(), nullptr) << row.tag;
        EXPECT_EQ(button->GetCollider()->GetCollider()->GetType(), ENGINE::ColliderType::AABB);
        EXPECT_FALSE(button->GetRigidBody()->IsDynamic());
        EXPECT_EQ(button->GetGraphics()->GetTexName(), row.head);
    }
    for (const char* tag : {"BG_Cloud", "BG_Cloud2", "Water_Front", "Water_Front1", "Water_Back", "Water_Back1"})
        ExpectPresent(tag);
    for (const char* name : {"GameStartWarn_1", "GameStartWarn_2", "GameStartWarn_3", "CharInfo", "CharPow"})
        EXPECT_NE(GAME::FindEntityByName(name), nullptr) << name;
    EXPECT_EQ(GAME::FindEntitiesByTag("CS_Timer").size(), 3u);
    EXPECT_EQ(GAME::FindEntitiesByTag("BG_CharInfo").size(), 2u);
    for (const char* wall : {"BoundaryLeft", "BoundaryRight", "BoundaryTop", "BoundaryBottom"}) {
        ENGINE::Entity* e = GAME::FindEntityByName(wall);
        ASSERT_NE(e, nullptr) << wall;
        EXPECT_EQ(e->GetTag(), "Wall");
    }
    // The images came from their prefabs; the cursors are the only "GT" pieces.
    for (const std::string& image : GAME::CharacterSelectIcons)
        EXPECT_NE(GAME::FindEntityByName(image), nullptr) << image;
    EXPECT_EQ(GAME::FindEntitiesByTagPrefix("GT").size(), 2u);

    // Each spawn has a button straight above it and touches none: a key held
    // into the screen picks nothing.
    for (int n = 1; n <= 4; ++n) {
        ENGINE::Entity* spawn = Tagged("Player" + std::to_string(n) + "_Spawn");
        ASSERT_NE(spawn, nullptr) << n;
        const ENGINE::Vector2D at = spawn->GetTransform()->GetPosition();
        bool above = false;
        for (const GAME::CharacterSelectRow& row : GAME::CharacterSelectRows) {
            const ENGINE::Vector2D b = Tagged(row.tag)->GetTransform()->GetPosition();
            const float halfHeight = Tagged(row.tag)->GetCollider()->GetHeight() / 2.0f;
            above = above || (std::fabs(b.X - at.X) < 0.3f && b.Y < at.Y);
            EXPECT_GT(std::fabs(b.Y - at.Y), halfHeight + 0.5f) << n << " " << row.tag;
        }
        EXPECT_TRUE(above) << n;
    }
}

TEST_F(SelectionScenes, MapSelectionHasItsIconsMapCompassAndWaves)
{
    EnterCleanly(GAME::GS_MAPSELECTION);
    for (const GAME::MapIconRow& row : GAME::MapIconRows) {
        ENGINE::Entity* icon = Tagged(std::string("MapSltIcon") + row.suffix);
        ASSERT_NE(icon, nullptr) << row.suffix;
        EXPECT_NE(icon->GetCollider(), nullptr);
        ASSERT_NE(icon->GetRigidBody(), nullptr);
        EXPECT_FALSE(icon->GetRigidBody()->HasGravity());
        EXPECT_NE(icon->GetAnimator(), nullptr);
    }
    for (const char* tag : {"MapSltMap", "MapSltCompass", "Wave", "MapSltBuoy"}) ExpectPresent(tag);
}
