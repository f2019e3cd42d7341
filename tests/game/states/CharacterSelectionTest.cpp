/*
 * Drives the character selection screen frame by frame with simulated keys and checks picks,
 * random draws, the countdown to map selection, the info panel and clean-up. The fixture enters
 * the screen with two players and a random clock under the test's control. Most picks take the
 * same path: a cursor is set on a button, one frame lets physics list the touch, and Attack is
 * then held for two frames. Results are read from the screen object, the tagged entities, the
 * shared game settings and the harness's record of sounds and requests. The last test builds its
 * own harness per pass, because it damages the scene before the screen starts.
 */
#include "game/states/CharacterSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSRigidBody.h"
#include "game/birds/CharacterData.h"
#include "game/common/EntityQueries.h"
#include "game/common/Random.h"
#include "game/match/GameSettings.h"
#include "game/states/ScreenFixture.h"
#include "game/states/SeatFixture.h"

using namespace GAME;
using namespace screentest;
using seattest::PositionOf;
using seattest::StartOnLoadedScene;
using seattest::TextureOf;

namespace {

// Players 1 and 2 (schemes 0 and 1): attack, special, extra.
constexpr int kAttack1 = 'F', kSpecial1 = 'G', kExtra1 = 'E', kRight1 = 'D', kLeft1 = 'A';
constexpr int kAttack2 = VK::OemSlash, kSpecial2 = VK::OemPeriod;

// The countdown runs from -0.5 in steps of 0.016666 and first tops 3 in the
// 211th frame counted from the last pick's.
constexpr int kLoadingFrame = 211;

// The time that random draws see. It stands still unless a test sets it, and it keeps its last
// value for the tests that follow.
std::int64_t g_clock = 0;
std::int64_t TestClock() { return g_clock; }

class CharacterSelectionTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        // The clock and the player count go in before Enter, because entry already makes a cursor
        // per player. If Enter fails, the ASSERT keeps the test body from running.
        SetRandomClock(TestClock);
        GameSettings::GetInstance()->m_playerCount = 2;
        ASSERT_TRUE(h.Enter(GS_CHARACTERSELECTION));
    }
    // The clock is a process-wide setting, so the test's function must not stay installed for
    // later tests.
    void TearDown() override { SetRandomClock(nullptr); }

    CharacterSelectionClass& Screen() { return *CurrentCharacterSelection; }
    // Players count from 1 and the list from 0. Player 0 would wrap to a huge index, so pass 1 or
    // 2.
    ENGINE::Entity* Cursor(int player) { return Screen().m_cursors[std::size_t(player - 1)].m_cursor; }
    bool Confirmed(int player) { return Screen().m_cursors[std::size_t(player - 1)].m_confirmed; }

    // The cursor straight onto a button, at rest; physics lists the touch in the next frame.
    void PutCursorOn(int player, const std::string& buttonTag)
    {
        ENGINE::Entity* button = Tagged(buttonTag);
        // A failed ASSERT leaves just this helper; the calling test goes on with the cursor where
        // it was.
        ASSERT_NE(button, nullptr) << buttonTag;
        const ENGINE::Vector2D at = PositionOf(button);
        Cursor(player)->GetTransform()->SetPosition(at.X, at.Y, 0.0f);
        Cursor(player)->GetRigidBody()->SetVelocity(0.0f, 0.0f, 0.0f);
    }
    // Attack down for two frames (a pick takes the second) and up again.
    void Pick(int attackKey)
    {
        h.Hold(attackKey);
        h.RunState(2);
        h.Release(attackKey);
        // A frame with the key up, so that the next Hold counts as a new press.
        h.RunState(1);
    }
    // Takes four frames: one for the touch, two with Attack down, one after release. The pick
    // falls in the third, so with both players confirmed the countdown is already in its second
    // frame on return.
    void PickAs(int player, const std::string& buttonTag)
    {
        PutCursorOn(player, buttonTag);
        h.RunState(1);
        Pick(player == 1 ? kAttack1 : kAttack2);
    }

    // Looks at the red channel alone and compares exactly, which works for a colour set to 0.4f
    // but would miss one that was calculated.
    static bool IsGrey(const ENGINE::Entity& e) { return e.GetGraphics()->GetRGB().X == 0.4f; }
    ENGINE::Vector2D SpawnOf(int player) { return PositionOf(Tagged("Player" + std::to_string(player) + "_Spawn")); }
};

}  // namespace

TEST_F(CharacterSelectionTest, EntryMakesACursorPerPlayerAtItsSpawnAndHidesTheImages)
{
    ASSERT_EQ(Screen().m_cursors.size(), 2u);
    for (int player : {1, 2}) {
        ENGINE::Entity* cursor = Cursor(player);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->GetTag(), "GT_P" + std::to_string(player) + "Cursor");
        EXPECT_EQ(TextureOf(cursor), "Player" + std::to_string(player) + "_Cursor");
        EXPECT_EQ(PositionOf(cursor).X, SpawnOf(player).X);
        EXPECT_EQ(PositionOf(cursor).Y, SpawnOf(player).Y);
        EXPECT_TRUE(cursor->GetCollider()->IsPenetratable());
        EXPECT_EQ(cursor->GetCollider()->GetWidth(), 0.2f);
    }
    for (std::size_t i = 0; i < CharacterSelectIcons.size(); ++i) {
        ENGINE::Entity* image = Screen().m_characterImages[i];
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetName(), CharacterSelectIcons[i]);
        // Images of birds nobody has picked are parked at (-15, -15). A pick moves the image to
        // the player's spawn, and giving the bird back parks it again.
        EXPECT_EQ(PositionOf(image).X, -15.0f);
        EXPECT_EQ(PositionOf(image).Y, -15.0f);
    }
    EXPECT_EQ(LogLines("2"), 1) << "the player count, as one log line";
    EXPECT_EQ(Count(SoundsSince(-1), "Music_MainMenu_short"), 1);
}

TEST_F(CharacterSelectionTest, APickNeedsAttackHeldAndTheLowerPlayerWinsAButton)
{
    PutCursorOn(1, "Dodo_Select");
    PutCursorOn(2, "Dodo_Select");
    h.RunState(1);
    h.Hold(kAttack1);
    h.Hold(kAttack2);
    h.RunState(1);
    EXPECT_FALSE(Confirmed(1)) << "the first frame of the press picks nothing";
    // Taken between the two held frames, so the pick falls in frame before + 1.
    const int before = h.Frame();
    h.RunState(1);
    EXPECT_TRUE(Confirmed(1));
    EXPECT_FALSE(Confirmed(2)) << "player 2 finds the button grey";
    EXPECT_EQ(SoundsSince(before), std::vector<std::string>{"SFX_V_Dodo_Special"});
    EXPECT_TRUE(IsGrey(*Tagged("Dodo_Select")));
    EXPECT_FALSE(Cursor(1)->IsActive());
    EXPECT_EQ(GameSettings::GetInstance()->GetCharacter(1), CT_DODO);
    ENGINE::Entity* image = FindEntityByName("CS_Dodo");
    EXPECT_EQ(PositionOf(image).X, SpawnOf(1).X);
    EXPECT_EQ(PositionOf(image).Y, SpawnOf(1).Y);

    // Holding on: the grey button stays silent.
    h.RunState(10);
    // SoundsSince leaves out the frame it is given. Counting from the pick's own frame therefore
    // skips the Dodo's voice and covers the ten frames held after it.
    EXPECT_TRUE(SoundsSince(before + 1).empty());
    EXPECT_FALSE(Confirmed(2));
    h.Release(kAttack1);
    h.Release(kAttack2);

    // Special while Attack is held gives nothing back; Special alone does.
    h.Hold(kAttack1);
    h.Hold(kSpecial1);
    h.RunState(3);
    EXPECT_TRUE(Confirmed(1));
    h.Release(kAttack1);
    // One frame is enough here: Special has been down for three frames already and was blocked by
    // Attack alone. A fresh press of Special needs two.
    h.RunState(1);
    h.Release(kSpecial1);
    EXPECT_FALSE(Confirmed(1));
    EXPECT_TRUE(Cursor(1)->IsActive());
    EXPECT_TRUE(IsWhite(*Tagged("Dodo_Select")));
    EXPECT_EQ(PositionOf(image).X, -15.0f);
    EXPECT_EQ(Screen().m_randomPool.back(), "Dodo") << "a bird given back goes to the pool's end";
}

TEST_F(CharacterSelectionTest, RandomDrawsOnlyFreeBirdsAndGreysTheDrawnOne)
{
    // Takes one bird out of the draw, leaving six free for player 2.
    PickAs(1, "Kiwi_Select");
    std::set<std::string> drawn;
    for (std::int64_t clock = 0; clock < 40; ++clock) {
        g_clock = clock;
        PickAs(2, "Random_Select");
        ASSERT_TRUE(Confirmed(2));
        const std::string name = CharacterName(GameSettings::GetInstance()->GetCharacter(2));
        drawn.insert(name);
        EXPECT_NE(name, "Kiwi");
        EXPECT_TRUE(IsWhite(*Tagged("Random_Select"))) << "Random stays free";
        ENGINE::Entity* button = Tagged(name + "_Select");
        EXPECT_TRUE(IsGrey(*button)) << name;
        EXPECT_EQ(Count(Screen().m_randomPool, name), 0);
        // Seven birds less player 1's Kiwi and the one just drawn leave five.
        EXPECT_EQ(Screen().m_randomPool.size(), 5u);
        // Given back: the button is free again, showing its head.
        h.Hold(kSpecial2);
        // Both players are confirmed for three frames per pass, far short of kLoadingFrame, and
        // each unpick resets the countdown. That lets forty passes run without the screen asking
        // for the map.
        h.RunState(2);
        h.Release(kSpecial2);
        h.RunState(1);
        ASSERT_FALSE(Confirmed(2));
        EXPECT_TRUE(IsWhite(*button));
        // With false, InfoTextureFor gives the head picture. The cursor rests on the Random
        // button, so nothing is hovering over the bird's own.
        EXPECT_EQ(TextureOf(button), CharacterSelectionClass::InfoTextureFor(name + "_Select", false));
        EXPECT_EQ(Screen().m_randomPool.back(), name);
    }
    EXPECT_EQ(drawn.size(), 6u) << "every free bird comes up";
}

TEST_F(CharacterSelectionTest, TheCountdownShowsThreeTwoOneThenTheLoadingScreenThenRequestsTheMap)
{
    PutCursorOn(1, "Dodo_Select");
    PutCursorOn(2, "Kiwi_Select");
    h.RunState(1);
    h.Hold(kAttack1);
    h.Hold(kAttack2);
    h.RunState(2);  // the second frame is the last pick's
    const int pickFrame = h.StateFrame();
    h.Release(kAttack1);
    h.Release(kAttack2);
    // Frame 1 is the pick's own, so reaching n takes n - 1 steps from pickFrame, less those
    // already run: runTo(30) runs 29 and runTo(31) then one more. Targets have to rise, or the
    // count turns negative.
    auto runTo = [&](int n) { h.RunState(pickFrame + n - 1 - h.StateFrame()); };
    const struct {
        int frame;
        const char* shown;
    } pictures[] = {{30, nullptr},           {31, "GameStartWarn_3"},  {90, "GameStartWarn_3"},
                    {91, "GameStartWarn_2"}, {151, "GameStartWarn_1"}, {210, "GameStartWarn_1"}};
    // The frames sit on either side of each change. After 30 steps the countdown is -0.5 + 30 *
    // 0.016666 = -0.00002 and no picture shows; the 31st takes it above 0 and brings the 3. In the
    // same way frame 91 passes 1 and frame 151 passes 2.
    for (const auto& p : pictures) {
        runTo(p.frame);
        ASSERT_EQ(h.StateFrame() - pickFrame + 1, p.frame);
        // Checks both directions: the expected picture stands at height 0 and the others do not.
        // At frame 30 nothing is expected, so none may be there.
        for (ENGINE::Entity* picture : GAME::FindEntitiesByTag("CS_Timer"))
            EXPECT_EQ(PositionOf(picture).Y == 0.0f, p.shown && picture->GetName() == p.shown)
                << p.frame << " " << picture->GetName();
        EXPECT_EQ(Tagged("LoadingScreen"), nullptr) << p.frame;
    }
    runTo(kLoadingFrame);
    EXPECT_NE(Tagged("LoadingScreen"), nullptr);
    // The request comes one frame after the loading screen, and in that gap an unpick can still
    // stop it.
    EXPECT_FALSE(h.ChangeRequested());
    runTo(kLoadingFrame + 1);
    EXPECT_EQ(h.RequestedState(), GS_MAPSELECTION);
    EXPECT_EQ(h.RequestedScene(), "MapSelection");
    // A finished countdown is left at 0, whereas an unpick sets it back to -0.5.
    EXPECT_EQ(Screen().m_countdown, 0.0f);
}

TEST_F(CharacterSelectionTest, AnUnpickAfterTheLoadingScreenKeepsTheScreenAndRestartsTheCountdown)
{
    PickAs(1, "Dodo_Select");
    PickAs(2, "Kiwi_Select");  // returns two frames into the countdown
    // PickAs returned in frame 2, so 208 more frames reach frame 210, the last before the loading
    // screen.
    h.RunState(kLoadingFrame - 3);
    ASSERT_EQ(Tagged("LoadingScreen"), nullptr);
    h.Hold(kSpecial2);
    h.RunState(1);  // the loading frame; Special is only pressed
    ASSERT_NE(Tagged("LoadingScreen"), nullptr);
    h.RunState(1);  // held now: player 2 gives Kiwi back before the request
    h.Release(kSpecial2);
    EXPECT_FALSE(h.ChangeRequested());
    EXPECT_FALSE(Confirmed(2));
    EXPECT_EQ(Tagged("LoadingScreen"), nullptr);
    EXPECT_EQ(Screen().m_countdown, -0.5f);
    for (ENGINE::Entity* picture : GAME::FindEntitiesByTag("CS_Timer")) EXPECT_EQ(PositionOf(picture).Y, 30.0f);

    // Picked again, the countdown starts over from the new last pick.
    PickAs(2, "Kiwi_Select");
    // The same count as the first time. A countdown that went on from its old value would show the
    // loading screen too early and fail the next check.
    h.RunState(kLoadingFrame - 3);
    EXPECT_EQ(Tagged("LoadingScreen"), nullptr);
    h.RunState(1);
    EXPECT_NE(Tagged("LoadingScreen"), nullptr);
    EXPECT_FALSE(h.ChangeRequested());
    h.RunState(1);
    EXPECT_EQ(h.RequestedState(), GS_MAPSELECTION);
}

TEST_F(CharacterSelectionTest, TheInfoPanelOpensOnPageOneFlipsAndClosesKeepingPicks)
{
    PickAs(1, "Dodo_Select");
    ENGINE::Entity* info = FindEntityByName("CharInfo");
    ENGINE::Entity* power = FindEntityByName("CharPow");
    h.Press(kExtra1);
    h.RunState(1);
    EXPECT_TRUE(Screen().m_infoOpen);
    EXPECT_EQ(Screen().m_infoPage, 1);
    // The two pages trade places: the open one is at height 0 and the other is parked at -20.
    EXPECT_EQ(PositionOf(info).Y, 0.0f);
    EXPECT_EQ(PositionOf(power).Y, -20.0f);
    EXPECT_EQ(h.SoundsIn(h.Frame()), std::vector<std::string>{"SFX_O_Click"});

    Tap(kRight1);
    EXPECT_EQ(Screen().m_infoPage, 2);
    EXPECT_EQ(PositionOf(power).Y, 0.0f);
    EXPECT_EQ(PositionOf(info).Y, -20.0f);
    Tap(kLeft1);
    EXPECT_EQ(Screen().m_infoPage, 1);

    // Special closes; held on, it does not also give the bird back.
    h.Hold(kSpecial1);
    h.RunState(1);
    EXPECT_FALSE(Screen().m_infoOpen);
    EXPECT_EQ(PositionOf(info).Y, -20.0f);
    // Far longer than the two frames that normally give a bird back, so the press that closed the
    // panel must stay ignored until the key is released.
    h.RunState(5);
    h.Release(kSpecial1);
    h.RunState(1);
    EXPECT_TRUE(Confirmed(1));
    // Once let go, Special gives it back as ever.
    h.Hold(kSpecial1);
    h.RunState(2);
    h.Release(kSpecial1);
    EXPECT_FALSE(Confirmed(1));
}

TEST_F(CharacterSelectionTest, HoveringShowsTheInfoPictureUntilTheCursorLeaves)
{
    PutCursorOn(1, "Takahe_Select");
    h.RunState(1);
    EXPECT_EQ(TextureOf(Tagged("Takahe_Select")), "TKH_INFO");
    Cursor(1)->GetTransform()->SetPosition(0.0f, 2.3f, 0.0f);
    h.RunState(2);
    EXPECT_EQ(TextureOf(Tagged("Takahe_Select")), "TKH_HEAD");
}

TEST_F(CharacterSelectionTest, AnAttackOnTheInfoButtonOpensPageOne)
{
    ENGINE::Entity* button = Tagged("Dodo_Select");
    // The screen goes by the tag of what the cursor touches, so a retagged bird button serves as
    // the info button.
    button->SetTag("Button_");
    PutCursorOn(1, "Button_");
    h.RunState(1);
    // A single frame of Attack opens the panel, unlike a bird, which needs the key held into a
    // second frame.
    h.Press(kAttack1);
    h.RunState(1);
    EXPECT_TRUE(Screen().m_infoOpen);
    EXPECT_EQ(Screen().m_infoPage, 1);
    EXPECT_EQ(h.SoundsIn(h.Frame()), std::vector<std::string>{"SFX_O_Click"});
}

TEST_F(CharacterSelectionTest, UnloadDeletesTheCursorsAndImages)
{
    PickAs(1, "Dodo_Select");
    ENGINE::Entity* cursor = Cursor(1);
    CurrentCallbacks.Free();
    CurrentCallbacks.Unload();
    EXPECT_FALSE(cursor->IsActive());
    // Cursor tags begin with GT, as in GT_P1Cursor, so an empty result also covers player 2's
    // cursor, which was still out.
    EXPECT_TRUE(GAME::FindEntitiesByTagPrefix("GT").empty());
    // The Dodo was never given back, so the clean-up itself has to turn its button white again.
    EXPECT_TRUE(IsWhite(*Tagged("Dodo_Select")));
}

// The real scene without one of its pieces, or with no free entity: the
// screen runs through picks and the countdown without a crash or a hang.
TEST(CharacterSelectionRobustness, AMissingPieceOrAFullPoolIsSkipped)
{
    const char* missing[] = {"BG_Cloud",   "BG_Cloud2",   "Water_Front",   "Water_Front1",
                             "Water_Back", "Water_Back1", "Player1_Spawn", "Player2_Spawn",
                             "CS_Timer",   "Dodo_Select", "BG_CharInfo",   nullptr /* a full pool */};
    for (const char* tag : missing) {
        SCOPED_TRACE(tag ? tag : "full pool");
        // A new harness per pass, so that pieces deleted in one pass are present again in the
        // next.
        testsupport::StateHarness h;
        GameSettings::GetInstance()->m_playerCount = 2;
        ASSERT_TRUE(h.LoadScene("Assets\\Scene\\CharacterSelection.json"));
        if (tag) {
            for (ENGINE::Entity* piece : GAME::FindEntitiesByTag(tag)) h.Entities().DeleteEntity(piece);
        } else {
            while (h.Entities().CreateEntity()) {}
        }
        // Started after the damage, so the screen's own set-up already meets the gap.
        StartOnLoadedScene(GS_CHARACTERSELECTION);
        CharacterSelectionClass& screen = *CurrentCharacterSelection;
        // The list has an entry per player even if no entity could be made for it; m_cursor may
        // then be null, hence the check below.
        ASSERT_EQ(screen.m_cursors.size(), 2u);
        for (int player : {1, 2}) {
            ENGINE::Entity* cursor = screen.m_cursors[std::size_t(player - 1)].m_cursor;
            // Neither button is among the missing tags, so front() has an element in every pass.
            ENGINE::Entity* button = GAME::FindEntitiesByTag(player == 1 ? "Kiwi_Select" : "Takahe_Select").front();
            if (cursor)
                cursor->GetTransform()->SetPosition(button->GetTransform()->GetPosX(),
                                                    button->GetTransform()->GetPosY(), 0.0f);
        }
        // Opens the info panel and closes it again with Special before the picks, so the panel
        // code also runs without its background.
        h.Hold('E');
        h.RunState(2);
        h.Release('E');
        h.Press('G');
        h.RunState(2);
        h.Hold('F');
        h.Hold(VK::OemSlash);
        h.RunState(3);
        h.Release('F');
        h.Release(VK::OemSlash);
        // The request is due in frame 212 after the last pick, so 240 frames leave some room. With
        // a full pool nothing is demanded but getting through.
        h.RunState(240);
        if (tag) {
            EXPECT_EQ(h.RequestedState(), GS_MAPSELECTION);
        }
        GAME::CurrentCallbacks.Free();
        GAME::CurrentCallbacks.Unload();
    }
}
