// The main menu: a cursor over five buttons and the quit question, moved and
// chosen with player 1's keys or the arrows and Enter, shown by the highlight.
#include "engine/graphics/GraphicManager.h"
#include "game/common/EntityQueries.h"
#include "game/match/GameSettings.h"
#include "game/states/ControlSelection.h"
#include "game/states/MainMenu.h"
#include "game/states/QuitMenuFixture.h"
#include "game/states/SeatFixture.h"

using namespace screentest;

namespace {

// The index in this list is the cursor's value: 0 to 4 are the menu's buttons, 5 and 6 the answers
// to the quit question. The order has to match the menu's own.
const char* const kCursorTags[] = {"ButtonStart", "ButtonHow", "ButtonOption", "ButtonCredit",
                                   "ButtonQuit",  "ButtonYes", "ButtonNo"};

class MainMenu : public QuitMenuFixture {
protected:
    // The base fixture gets the tags, so that MoveTo and Cursor can work in the numbers of that
    // list.
    MainMenu() : QuitMenuFixture(kCursorTags) {}
    void SetUp() override { ASSERT_TRUE(h.Enter(GAME::GS_MAINMENU)); }
};

}  // namespace

TEST_F(MainMenu, UpAndDownMoveTheCursorWithATockAndAlwaysRumble)
{
    // The cases cover both ends of both groups. Down on 4 stays on 4 and Up on 5 stays on 5, so
    // the arrows never carry the cursor between the buttons and the quit question.
    const struct {
        int from;
        int key;
        int to;
        bool tock;
    } cases[] = {
        {0, 'W', 0, false}, {1, 'W', 0, true},      {4, VK::Up, 3, true}, {6, 'W', 5, true},      {5, VK::Up, 5, false},
        {0, 'S', 1, true},  {3, VK::Down, 4, true}, {4, 'S', 4, false},   {5, VK::Down, 6, true}, {6, 'S', 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " key " << c.key);
        // Entering again puts the cursor back on the first button and closes a quit question that
        // the case before may have opened.
        ASSERT_TRUE(h.Enter(GAME::GS_MAINMENU));
        MoveTo(c.from);
        // Done after MoveTo, whose own key presses may rumble and tock; the frame number is taken
        // here for the same reason.
        h.Engine().m_inputSystem->GetControllerSystem()->SetRumble(0, 0.0f, 0.0f);
        const int before = h.Frame();
        Tap(c.key);
        EXPECT_EQ(Cursor(), c.to);
        EXPECT_EQ(SoundsSince(before), c.tock ? std::vector<std::string>{"SFX_O_Tock"} : std::vector<std::string>{});
        // Checked in the cases without a tock too: a key at the end of its group still rumbles
        // although the cursor stays.
        EXPECT_EQ(RumbleStrength(0), 30000.0f);
        EXPECT_FLOAT_EQ(RumbleTime(0), 0.1f);
        EXPECT_FALSE(h.ChangeRequested());
    }
}

TEST_F(MainMenu, ChoosingAButtonRequestsItsScreen)
{
    // Items 0 to 3 lead straight to a screen; item 4 opens the quit question and has tests of its
    // own. F and Enter alternate, so both ways of choosing are covered.
    const struct {
        int item;
        int key;
        int state;
        const char* scene;
    } cases[] = {
        {0, 'F', GAME::GS_CONTROLSELECTION, "ControlSelection"},
        {1, VK::Return, GAME::GS_HOWTOPLAY, "HowToPlay"},
        {2, 'F', GAME::GS_OPTIONS, "Options"},
        {3, VK::Return, GAME::GS_CREDIT, "Credits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(h.Enter(GAME::GS_MAINMENU));
        MoveTo(c.item);
        const int before = h.Frame();
        h.Press(c.key);
        EXPECT_EQ(h.RunState(5), 1);
        EXPECT_EQ(h.RequestedState(), c.state);
        EXPECT_EQ(h.RequestedScene(), c.scene);
        EXPECT_EQ(SoundsSince(before), std::vector<std::string>{"SFX_O_Click"}) << "one click";
        EXPECT_EQ(RumbleStrength(0), 30000.0f);
        EXPECT_FLOAT_EQ(RumbleTime(0), 0.2f);
    }
}

TEST_F(MainMenu, QuitAsksFirstAndYesQuits)
{
    // The heights are read while the question is still hidden. The checks below are relative to
    // them, so they hold wherever the scene places the pieces, as long as the shift is 10.
    const float start = PosY("ButtonStart"), yes = PosY("ButtonYes"), question = PosY("QuitConfirm");
    MoveTo(4);
    Tap('F');
    EXPECT_EQ(Cursor(), 5) << "on Yes";
    EXPECT_FLOAT_EQ(PosY("ButtonStart"), start + 10.0f) << "the buttons go out of view";
    EXPECT_FLOAT_EQ(PosY("ButtonYes"), yes - 10.0f) << "the question comes into view";
    EXPECT_FLOAT_EQ(PosY("QuitConfirm"), question - 10.0f);
    EXPECT_FALSE(h.ChangeRequested());

    // Taken after the question has opened, so the two clicks counted below belong to the Yes
    // answer alone.
    const int before = h.Frame();
    h.Press(VK::Return);
    EXPECT_EQ(h.RunState(5), 1);
    EXPECT_EQ(SoundsSince(before), (std::vector<std::string>{"SFX_O_Click", "SFX_O_Click"}));
    EXPECT_EQ(h.RequestedState(), GAME::GS_QUIT);
    EXPECT_EQ(h.RequestedScene(), "QUIT");
    // FollowRequest gives false for GS_QUIT, as there is no scene to go on to.
    EXPECT_FALSE(h.FollowRequest()) << "the game ends";
}

TEST_F(MainMenu, NoPutsEveryPieceBackWhereTheSceneHasIt)
{
    std::vector<ENGINE::Vector2D> scene;
    // The active entities are collected in pool order, before the question opens. The second pass
    // must meet the same entities in the same order for the comparison by index to hold.
    for (ENGINE::Entity& e : h.Entities().GetEntities())
        if (e.IsActive()) scene.push_back(e.GetTransform()->GetPosition());
    MoveTo(6);
    const int before = h.Frame();
    Tap('F');
    EXPECT_EQ(SoundsSince(before), (std::vector<std::string>{"SFX_O_Click", "SFX_O_Click"}));
    EXPECT_EQ(Cursor(), 0);
    std::vector<ENGINE::Vector2D> now;
    for (ENGINE::Entity& e : h.Entities().GetEntities())
        if (e.IsActive()) now.push_back(e.GetTransform()->GetPosition());
    ASSERT_EQ(now.size(), scene.size());
    for (size_t i = 0; i < now.size(); ++i) {
        // An exact comparison: adding 10 and taking it away again could leave a rounding error,
        // which would add up over repeated visits to the question.
        EXPECT_EQ(now[i].X, scene[i].X) << i;
        EXPECT_EQ(now[i].Y, scene[i].Y) << i;
    }
    EXPECT_FALSE(h.ChangeRequested());
}

TEST_F(MainMenu, AHeldKeyMovesTheCursorOnce)
{
    // Thirty frames with the key down give one step and one tock, so the cursor moves on the press
    // and does not repeat.
    h.Hold('S');
    h.RunState(30);
    EXPECT_EQ(Cursor(), 1);
    EXPECT_EQ(Count(SoundsSince(0), "SFX_O_Tock"), 1);
}

TEST_F(MainMenu, TheHighlightMarksTheCursorsButtonAlone)
{
    // One frame has to run before the first check, since the highlight is applied by the menu's
    // update; the cursor is then on item 0.
    h.RunState(1);
    for (int item = 0; item < 5; ++item) {
        // One press per round after the first keeps the cursor equal to item. The loop ends at 4
        // because Down goes no further.
        if (item > 0) Tap('S');
        for (int other = 0; other < 7; ++other) {
            const ENGINE::Entity* button = Tagged(kCursorTags[other]);
            ASSERT_NE(button, nullptr);
            const bool selected = other == item;
            const bool answer = other >= 5;
            // The answers are wider pieces than the buttons, and the selected piece gains 0.1 in
            // both directions. With item 2 selected, button 2 is 3.8 by 1.0, button 3 is 3.7 by
            // 0.9 and the answer at 5 is 4.75 by 0.9.
            const float wide = answer ? (selected ? 4.85f : 4.75f) : (selected ? 3.8f : 3.7f);
            EXPECT_FLOAT_EQ(button->GetTransform()->GetScaleX(), wide) << item << " " << other;
            EXPECT_FLOAT_EQ(button->GetTransform()->GetScaleY(), selected ? 1.0f : 0.9f) << item << " " << other;
            EXPECT_EQ(IsGold(*button), selected) << item << " " << other;
            EXPECT_EQ(IsWhite(*button), !selected) << item << " " << other;
        }
    }
}

TEST_F(MainMenu, ThePiecesWithoutACollidingBodyAndTheEditorViewAreLeftAlone)
{
    // Found before the title takes the same tag, after which a search by tag would match two
    // entities.
    ENGINE::Entity* start = Tagged("ButtonStart");
    ENGINE::Entity* title = GAME::FindEntityByName("Title");
    ASSERT_NE(title, nullptr);
    title->SetTag("ButtonStart");  // a piece without a collider is not a button
    const ENGINE::Vector2D size = title->GetTransform()->GetScale();
    // The cursor is on ButtonStart, so the title would be enlarged and turned gold in this frame
    // if the tag alone decided.
    h.RunState(1);
    EXPECT_EQ(title->GetTransform()->GetScale().X, size.X);
    EXPECT_TRUE(IsWhite(*title));

    // From here the highlight is frozen: the start button keeps the gold it had, even after a
    // press of Down.
    h.Engine().m_graphicManager->m_gameFullscreen = false;
    Tap('S');
    EXPECT_TRUE(IsGold(*start)) << "no highlight under the editor";
    // Called directly, without leaving the state, so the colour change can be put down to Unload.
    GAME::MainMenuUnload();
    EXPECT_TRUE(IsWhite(*start)) << "Unload whitens every piece";
}

TEST_F(MainMenu, ABadSchemeLeavesTheArrowsAndEnterAndReportsItsKeys)
{
    // No key layout matches scheme 7, so player 1's letter keys give nothing, while the arrows and
    // Enter do not depend on a scheme.
    h.Engine().m_inputSystem->GetControllerSystem()->PlayerSchemes()[0] = 7;
    ENGINE::EngineLog.clear();
    // One frame gives one line for each key that was asked for; more frames would add more.
    h.RunState(1);
    EXPECT_EQ(LogLines("CONT_SYS::_DOWN_BAD_CONFIG_VALUE"), 1);
    EXPECT_EQ(LogLines("CONT_SYS::_BASICATTACK_BAD_CONFIG_VALUE"), 1);
    // S is dead under the bad scheme and the cursor stays on 0; the arrow then brings it to 1,
    // which is why Enter asks for the how-to-play screen.
    Tap('S');
    EXPECT_EQ(Cursor(), 0);
    Tap(VK::Down);
    EXPECT_EQ(Cursor(), 1);
    h.Press(VK::Return);
    h.RunState(1);
    EXPECT_EQ(h.RequestedState(), GAME::GS_HOWTOPLAY);
}

TEST_F(MainMenu, TheMusicRunsOnAcrossVisitsAndRestartsOnceSilent)
{
    // Counting from -1 takes in the sounds started on entry, before the first frame was run.
    EXPECT_EQ(Count(SoundsSince(-1), "Music_MainMenu_short"), 1);
    // The music is the last sound started on entry; its id tells later whether the same channel is
    // still playing.
    const int music = h.Sounds().back().id;
    MoveTo(1);
    h.Press('F');
    h.RunState(1);
    ASSERT_TRUE(h.FollowRequest());
    EXPECT_EQ(h.CurrentScene(), "HowToPlay");
    h.Press(VK::Escape);
    h.RunState(1);
    ASSERT_TRUE(h.FollowRequest());
    EXPECT_EQ(h.CurrentScene(), "MainMenu");
    EXPECT_EQ(Count(SoundsSince(-1), "Music_MainMenu_short"), 1) << "still playing: not started again";
    EXPECT_TRUE(h.Audio().IsPlaying(music));

    // With its channel stopped, entering the menu must start the music a second time.
    h.Audio().StopChannel(music);
    h.RunState(1);
    ASSERT_TRUE(h.Enter(GAME::GS_MAINMENU));
    EXPECT_EQ(Count(SoundsSince(-1), "Music_MainMenu_short"), 2);
}

TEST_F(MainMenu, LoadSetsTwoPlayersAndTheCallbacksSayWhatTheyDo)
{
    // Return goes on into the control selection, whose screen outlives the
    // harness unless freed while the engine is still there.
    seattest::FreeAtEnd<GAME::ControlSelectionFree> freeScreen;
    // Set to something other than two, so the reset made on loading the menu can be seen.
    GAME::GameSettings::GetInstance()->m_playerCount = 4;
    // The capture begins after SetUp has entered the menu, so that first Load and Init are not in
    // the text.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(h.Enter(GAME::GS_MAINMENU));  // the menu again, from itself
    EXPECT_EQ(GAME::GameSettings::GetInstance()->m_playerCount, 2);
    h.Press(VK::Return);
    h.RunState(1);
    h.FollowRequest();
    // The order is fixed: the state being left frees and unloads before the new one loads and
    // initialises. The first four lines are the menu replaced by itself; the last two come from
    // going on to the control selection.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Main Menu Free\nMain Menu Unload\nMain Menu Load\nMain Menu Init\nMain Menu Free\nMain Menu Unload\n");
}
