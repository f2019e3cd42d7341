// The match controller on scenes that lack what it looks up, and its spawn
// and camera lookups.
#include "game/common/EntityQueries.h"
#include "game/match/MatchController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/input/ControlScheme.h"
#include "game/common/EntityHelpers.h"
#include "game/match/MatchGlobals.h"
#include "game/match/Player.h"
#include "support/game/MatchHarness.h"
#include "support/game/MatchSeats.h"

using namespace ENGINE;
using testsupport::EntityOf;
using testsupport::MatchHarness;
using testsupport::MatchSeats;
using testsupport::PositionOf;

namespace {

// Runs match controllers on scenes that are bare or hold just a few tagged markers, and checks
// what each lookup falls back on. Constructing a controller publishes it as GAME::CurrentMatch and
// destroying it clears that again; the player list is assigned after construction and must be in
// place before SpawnPlayers. Markers are made at Z 5, which lets the spawn test tell a copied Z
// from the 0 the birds must end on.
Entity& Marker(const char* tag, float x, float y)
{
    Entity* e = GAME::CreateEntityWith({ComponentType::TRANSFORM});
    e->SetTag(tag);
    e->GetTransform()->SetPosition(x, y, 5.0f);
    return *e;
}

// No camera, no win camera, no clouds, no HUD, no spawns, and a scorer id
// that names an entity without a body: a whole match still runs to its end.
TEST(MatchController, AMatchRunsOnAnEmptySceneToItsEnd)
{
    MatchHarness harness;
    MatchSeats seats(harness);
    seats.Add(0, 1);
    seats.Add(1, 2);
    // Declared outside the block because the controller's callback writes to it and the controller
    // must be gone before the last check.
    bool ended = false;
    {
        auto match = std::make_unique<GAME::MatchController>(2, 0.1f, 2, [&] { ended = true; });
        match->m_players = seats.List();
        EXPECT_EQ(GAME::CurrentMatch, match.get());
        match->SpawnPlayers();
        EntityOf(*seats.List()[0]).SetTag("GT_Player_Hat");
        // The id is valid but its entity has just a transform, so code that reaches for the
        // scorer's body finds none.
        GAME::ScorerEntityId = GAME::CreateEntityWith({ComponentType::TRANSFORM})->GetId();
        // Capture begins after the setup, so the exact comparison below sees just what the run
        // prints.
        testing::internal::CaptureStdout();
        harness.Run(2000, [&] {
            // Once the end callback has fired the controller is left alone, while the harness
            // still runs out its 2000 frames.
            if (!ended) match->Update();
            // When the ready timer stands at its full time the first seat gets the hat tag again,
            // so the same bird can score the second point on a scene with no hat to pick up.
            if (match->m_readyTimer == match->m_readyTime) EntityOf(*seats.List()[0]).SetTag("GT_Player_Hat");
        });
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Dodo scored 1\nDodo scored 2\n");
        EXPECT_TRUE(match->m_matchOver);
        EXPECT_TRUE(ended);
    }
    EXPECT_EQ(GAME::CurrentMatch, nullptr);
}

TEST(MatchController, EachSeatGoesToTheLastSpawnOfItsNumber)
{
    MatchHarness harness;
    MatchSeats seats(harness);
    Marker("Spawn1", -1.0f, 1.0f);
    Marker("Spawn1", -2.0f, 2.0f);
    Marker("Spawn2", 3.0f, 1.0f);
    Marker("Spawn4", 4.0f, 2.0f);
    for (int n = 1; n <= 5; ++n) seats.Add(0, n);
    // No marker carries the number 3, so this spot must survive SpawnPlayers unchanged.
    EntityOf(*seats.List()[2]).GetTransform()->SetPosition(7.0f, 7.0f, 0.0f);
    GAME::MatchController match(3, 9.0f, 5);
    match.m_players = seats.List();
    match.SpawnPlayers();
    // Seat 1 takes the later of two Spawn1 markers. Seat 5 has no marker of its own and lands
    // where seat 4 does. The even seats, 2 and 4, are flipped.
    const struct {
        float x, y;
        bool flipped;
    } expected[] = {
        {-2.0f, 2.0f, false}, {3.0f, 1.0f, true}, {7.0f, 7.0f, false}, {4.0f, 2.0f, true}, {4.0f, 2.0f, false}};
    for (size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const Entity& bird = EntityOf(*seats.List()[k]);
        EXPECT_EQ(PositionOf(bird).X, expected[k].x);
        EXPECT_EQ(PositionOf(bird).Y, expected[k].y);
        EXPECT_EQ(PositionOf(bird).Z, 0.0f);
        EXPECT_EQ(bird.GetGraphics()->GetFlipX(), expected[k].flipped);
    }
}

TEST(MatchController, TheWinCameraHandsTheViewBackToEntityZero)
{
    MatchHarness harness;
    ASSERT_TRUE(harness.LoadScene("tests\\game\\match\\MatchTestScene.json"));
    Entity* game = EntityManager::GetInstance()->GetEntity(0);
    Entity* win = GAME::FindEntityByTag("WinCamera");
    // Sets up the view as the win camera holds it, zoomed and moved, so that each value checked
    // below has to be put back.
    game->GetCamera()->SetMain(false);
    win->GetCamera()->SetMain(true);
    win->GetCamera()->SetZoom(2.0f);
    win->GetTransform()->SetPosition(3.0f, 1.0f, 0.0f);
    GAME::ResetWinCamera();
    EXPECT_TRUE(game->GetCamera()->IsMain());
    EXPECT_FALSE(win->GetCamera()->IsMain());
    EXPECT_EQ(win->GetCamera()->GetZoom(), 5.0f);
    EXPECT_EQ(PositionOf(*win).X, 0.0f);

    // A win camera without a camera, and an entity 0 without one: nothing happens.
    win->RemoveComponent(ComponentType::CAMERA);
    game->RemoveComponent(ComponentType::CAMERA);
    // No assertion follows: returning without touching a missing camera is the whole check.
    GAME::ResetWinCamera();
}

TEST(MatchController, TheIntroTextsWaitParkedOnTheUiLayer)
{
    // No scene is loaded, so the texts and their textures must come from the controller's own
    // construction.
    MatchHarness harness;
    const GAME::MatchController match(3, 9.0f, 2);
    for (const Entity* text : {match.m_readyText, match.m_rumbleText}) {
        ASSERT_NE(text, nullptr);
        SCOPED_TRACE(text->GetName());
        EXPECT_EQ(PositionOf(*text).X, 100.0f);
        EXPECT_EQ(PositionOf(*text).Y, 100.0f);
        ASSERT_NE(text->GetGraphics(), nullptr);
        EXPECT_EQ(text->GetGraphics()->GetLayerType(), LayerType::UI);
        EXPECT_NE(text->GetGraphics()->GetTexture(), nullptr);
        EXPECT_EQ(text->GetCollider(), nullptr);
    }
}

TEST(MatchController, TheCloudStepsMoveEachCloud16AndAHalfOver120Frames)
{
    MatchHarness harness;
    const GAME::MatchController match(3, 9.0f, 2);
    // The tolerance is tight enough to tell this value from a plain 16.5 / 120 = 0.1375, which is
    // 0.0000055 larger.
    EXPECT_NEAR(match.m_leftCloudStep, 0.1374945f, 1e-6f);
    EXPECT_EQ(match.m_rightCloudStep, -match.m_leftCloudStep);
    // One timer per seat, following the constructor's third argument.
    EXPECT_EQ(match.m_holdTimers.size(), 2u);
}

}  // namespace
