// The in-match HUD on the headless match: the hold indicators' stages and
// places, the point boards, the round-end display's slide and banner, and the
// pieces it must skip.
#include "game/match/GameHud.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "game/birds/CharacterClass.h"
#include "game/match/MatchController.h"
#include "game/match/Player.h"
#include "support/game/MatchHarness.h"
#include "support/game/MatchSeats.h"

using namespace ENGINE;
using testsupport::EntityOf;
using testsupport::MatchHarness;
using testsupport::MatchSeats;
using testsupport::PositionOf;

namespace {

// Each test gets a loaded scene, and most call Make for the seats, match and HUD. The match and
// the HUD point at each other: the HUD is built from the match, and the match holds a plain
// pointer back to the HUD owned here.
class Hud : public ::testing::Test {
protected:
    Hud() { EXPECT_TRUE(harness.LoadScene()); }
    ~Hud() override
    {
        // The HUD goes before the match it was built from. The members would go in that order by
        // themselves, and seats and harness follow, the harness last because the seats were built
        // on it.
        hud.reset();
        match.reset();
    }

    // Players count from 1 but the lists from 0, so player n sits at List()[n - 1]. All seats get
    // the same bird type.
    void Make(int players, int bird = 0)
    {
        for (int n = 1; n <= players; ++n) seats.Add(bird, n);
        match = std::make_unique<GAME::MatchController>(3, 9.0f, players);
        match->m_players = seats.List();
        hud = std::make_unique<GAME::GameHud>(*match);
        match->m_hud = hud.get();
    }
    static std::string Texture(const Entity* e) { return e->GetGraphics()->GetTexName(); }

    MatchHarness harness;
    MatchSeats seats{harness};
    std::unique_ptr<GAME::MatchController> match;
    std::unique_ptr<GAME::GameHud> hud;
};

TEST_F(Hud, IndicatorsFillInSixStagesOfTheHoldTime)
{
    Make(2);
    // With a hold time of 9 the first stage comes at a third (3.0) and each later one a sixth
    // (1.5) further on. So 4.49 is still stage 1 and 4.5 is stage 2. Stage 5 starts at the full
    // 9.0, and 12.0 stays there.
    const struct {
        float t;
        int stage;
    } cases[] = {{0.0f, 0}, {2.99f, 0}, {3.0f, 1}, {4.49f, 1}, {4.5f, 2}, {5.99f, 2},
                 {6.0f, 3}, {7.49f, 3}, {7.5f, 4}, {8.99f, 4}, {9.0f, 5}, {12.0f, 5}};
    for (const auto& c : cases) {
        for (const bool hat : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.t << (hat ? " hat" : " plain"));
            // The timers are keyed by player number, the seats and indicators by index from 0:
            // timer 2, seat 1 and indicator 1 all belong to P2.
            match->m_holdTimers[2] = c.t;
            seats.List()[1]->m_character->m_hasHat = hat;
            hud->Update();
            const std::string expected = std::string("Indicator_P2_") + (hat ? "Hat_" : "") + std::to_string(c.stage);
            EXPECT_EQ(Texture(hud->m_indicators[1]), expected);
        }
    }
    // The last case left the timer at 12 with the hat on, so the picture must go from hat stage 5
    // to plain stage 0 without an Update.
    hud->ResetIndicators();
    EXPECT_EQ(Texture(hud->m_indicators[1]), "Indicator_P2_0");
}

TEST_F(Hud, IndicatorsFollowTheirBirdsAndAbsentSeatsStayParked)
{
    Make(2);
    EntityOf(*seats.List()[0]).GetTransform()->SetPosition(2.0f, 1.0f, 0.0f);
    hud->Update();
    EXPECT_FLOAT_EQ(PositionOf(*hud->m_indicators[0]).X, 2.0f);
    // The indicator hangs 0.7 below its bird: 1.0 - 0.7 = 0.3.
    EXPECT_FLOAT_EQ(PositionOf(*hud->m_indicators[0]).Y, 0.3f);
    // These are indexes, so players 3 and 4. All four indicators exist even in a match of two, and
    // the unused ones wait at (100, 100), out of the bird's range.
    for (int seat : {2, 3}) {
        EXPECT_EQ(PositionOf(*hud->m_indicators[size_t(seat)]).X, 100.0f);
        EXPECT_EQ(PositionOf(*hud->m_indicators[size_t(seat)]).Y, 100.0f);
    }
    for (const Entity* indicator : hud->m_indicators) {
        EXPECT_EQ(indicator->GetName(), "Game_Player_Indicator");
        EXPECT_EQ(indicator->GetTag(), "GT_UI");
        EXPECT_EQ(indicator->GetGraphics()->GetLayerType(), LayerType::UI);
        EXPECT_EQ(indicator->GetCollider(), nullptr);
    }
}

TEST_F(Hud, BoardsStandSideBySideCentredOnTheMiddle)
{
    // Neighbours stand 2.5 apart and the row is centred on 0, so the first board is at -2.5 *
    // (players - 1) / 2. Four players give -3.75, three give -2.5 with one board exactly in the
    // middle.
    const struct {
        int players;
        std::vector<float> xs;
    } cases[] = {{2, {-1.25f, 1.25f}}, {3, {-2.5f, 0.0f, 2.5f}}, {4, {-3.75f, -1.25f, 1.25f, 3.75f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.players);
        Make(c.players);
        // The boards take their places only while the display is open. A single Update puts them
        // at the start height of the slide, -6.2.
        hud->m_bannerFlag = true;
        hud->Update();
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_FLOAT_EQ(PositionOf(*hud->m_boards[i]).X, c.xs[i]);
            EXPECT_FLOAT_EQ(PositionOf(*hud->m_boards[i]).Y, -6.2f);
        }
        // Make adds to the same seat list, so the old seats must be gone before the next case, or
        // player 1 would no longer be at index 0. The HUD and match that use them go first.
        hud.reset();
        match.reset();
        while (!seats.List().empty()) seats.Remove(*seats.List().back());
    }
}

TEST_F(Hud, TheRoundEndDisplaySlidesInAndTheBannerOpens)
{
    Make(2);
    hud->m_bannerText = "Cassowary";
    hud->m_bannerFlag = true;
    hud->Update();  // the pieces take their start places
    EXPECT_EQ(Texture(hud->m_banner), "Casso_Wins");
    EXPECT_FLOAT_EQ(PositionOf(*hud->m_bar).Y, -6.2f);
    // Frame 1 is the first Update after the placing one. The bar rises 2.0416 in 49 frames and the
    // boards 2.1249 in 51, both about 0.0417 a frame, so the boards stop a little later and
    // higher. The banner has its full scale by frame 38.
    for (int frame = 1; frame <= 60; ++frame) {
        hud->Update();
        if (frame == 38) {
            EXPECT_NEAR(hud->m_banner->GetTransform()->GetScaleX(), 6.0499f, 1e-4f);
            EXPECT_NEAR(hud->m_banner->GetTransform()->GetScaleY(), 1.0500f, 1e-4f);
        }
        if (frame == 49) {
            EXPECT_NEAR(PositionOf(*hud->m_bar).Y, -4.1584f, 1e-4f);
        }
        if (frame == 51) {
            EXPECT_NEAR(PositionOf(*hud->m_boards[0]).Y, -4.0751f, 1e-4f);
        }
    }
    // They stay where they stopped.
    EXPECT_NEAR(PositionOf(*hud->m_bar).Y, -4.1584f, 1e-4f);
    EXPECT_NEAR(PositionOf(*hud->m_boards[1]).Y, -4.0751f, 1e-4f);
    EXPECT_NEAR(hud->m_banner->GetTransform()->GetScaleX(), 6.0499f, 1e-4f);

    // Closing the display parks the pieces at 100 again and clears their placed flags, the state a
    // HUD needs for the next round end to start from the beginning.
    hud->m_bannerFlag = false;
    hud->Update();
    EXPECT_EQ(PositionOf(*hud->m_bar).X, 100.0f);
    EXPECT_EQ(PositionOf(*hud->m_boards[0]).X, 100.0f);
    EXPECT_EQ(PositionOf(*hud->m_banner).Y, 100.0f);
    EXPECT_FALSE(hud->m_barPlaced || hud->m_bannerPlaced || hud->m_boardPlaced[0]);
}

TEST_F(Hud, BannerPicturesByTheScorersName)
{
    Make(2);
    const struct {
        const char* name;
        const char* picture;
    } cases[] = {{"Dodo", "Dodo_Wins"},       {"Kiwi", "Kiwi_Wins"},   {"Kakapo", "Kakapo_Wins"},
                 {"Takahe", "Takahe Wins"},   {"Hoiho", "Hoiho_Wins"}, {"Teal", "Teal_Wins"},
                 {"Cassowary", "Casso_Wins"}, {"Casso", "Casso_Wins"}, {"empty", "Casso_Wins"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing and reopening between names makes each case a new display, with the text set
        // before the flag goes up.
        hud->m_bannerFlag = false;
        hud->Update();
        hud->m_bannerText = c.name;
        hud->m_bannerFlag = true;
        hud->Update();
        EXPECT_EQ(Texture(hud->m_banner), c.picture);  // any other text keeps the last picture
    }
}

// The board picture is the bird's name with its points. It is read from the seat at every Update
// and stops at 3, so 4 points still show Casso_point3.
TEST_F(Hud, BoardsShowTheSeatsPointsUpToThree)
{
    Make(2, 4);
    const struct {
        int points;
        const char* board;
    } cases[] = {{0, "Casso_point0"}, {2, "Casso_point2"}, {3, "Casso_point3"}, {4, "Casso_point3"}};
    for (const auto& c : cases) {
        seats.List()[1]->m_points = c.points;
        hud->Update();
        EXPECT_EQ(Texture(hud->m_boards[1]), c.board);
    }
}

// Four slots: a fifth seat and a bird without a board are skipped.
TEST_F(Hud, SeatsBeyondTheSlotsOrWithoutABoardAreSkipped)
{
    // Make is not used here because the bird type has to change before the HUD is built: the
    // constructor already chooses the boards, as the null at index 1 right after it shows.
    for (int n = 1; n <= 5; ++n) seats.Add(0, n);
    seats.List()[1]->m_character->m_characterType = 9;
    match = std::make_unique<GAME::MatchController>(3, 9.0f, 5);
    match->m_players = seats.List();
    hud = std::make_unique<GAME::GameHud>(*match);
    EXPECT_NE(hud->m_boards[0], nullptr);
    EXPECT_EQ(hud->m_boards[1], nullptr);
    hud->m_bannerFlag = true;
    // Updates with the display open must pass both the empty board slot and the fifth seat. Seat 4
    // keeps its own slot 3, so a skipped seat does not move the later ones up.
    for (int frame = 0; frame < 3; ++frame) hud->Update();
    EXPECT_EQ(Texture(hud->m_boards[3]), "Dodo_point0");
}

TEST_F(Hud, DeletingItRemovesEveryUiEntity)
{
    Make(3);
    const Entity* bird = &EntityOf(*seats.List()[0]);
    hud.reset();
    // Deleted entities stay in the list as inactive slots, so only active ones count. The bird
    // belongs to the seats and must outlive the HUD.
    for (const Entity& e : EntityManager::GetInstance()->GetEntities()) {
        if (e.IsActive()) {
            EXPECT_NE(e.GetTag(), "GT_UI");
        }
    }
    EXPECT_TRUE(bird->IsActive());
}

}  // namespace
