// The post-win selection: play the arena again, another map, other birds, the
// main menu, or quit after a question; player 1's keys act on release.
#include <cmath>

#include "engine/graphics/GraphicManager.h"
#include "engine/scene/ResourceManager.h"
#include "engine/scene/SceneManager.h"
#include "game/common/EntityQueries.h"
#include "game/match/GameSettings.h"
#include "game/states/QuitMenuFixture.h"

using namespace screentest;

namespace {

// A position in this list is the item number that Cursor() returns and MoveTo() takes: 0 to 4 are
// the buttons, 5 is Yes and 6 is No. Reordering the tags shifts the meaning of the case tables
// below. The fixture's constructor takes an array of exactly seven.
const char* const kCursorTags[] = {"PWPlay", "PWMap", "PWChar", "PWMenu", "PWQuit", "PYes", "PNo"};
const char* const kButtons[] = {"PWPlay", "PWMap", "PWChar", "PWMenu", "PWQuit"};
// PQuitConfirm moves with Yes and No but is no cursor item, so it is missing from kCursorTags.
const char* const kQuestion[] = {"PYes", "PNo", "PQuitConfirm"};

// Each test starts on the real screen, reached through the win screen, with the cursor on item 0
// and Rock4P as the arena to play again. A test that needs another arena or a fresh cursor arrives
// again.
class PostWin : public QuitMenuFixture {
protected:
    // The base keeps a reference to the array, not a copy, so the array must outlive the fixture;
    // at namespace scope it does.
    PostWin() : QuitMenuFixture(kCursorTags) {}
    void SetUp() override { ArriveAfter("Rock4P"); }

    // The way into the screen: a match on the arena ends, the win screen runs
    // its seven seconds and hands over.
    void ArriveAfter(const std::string& arena)
    {
        ENGINE::ResourceManager::GetInstance()->LoadFolderTextures("Assets\\Arts\\Scenes\\WinScreen");
        ASSERT_TRUE(h.Enter(GAME::GS_WINSCREEN));
        // Set after Enter and before the change of state: following the request turns this name
        // into EarlierScene(), checked below, and play again takes its scene from there.
        ENGINE::SceneManager::GetSceneMgr()->Name("Previous") = arena;
        // A ceiling, not a duration: RunState stops at the frame that requests a change, and seven
        // seconds are about 420 frames.
        h.RunState(1000);
        ASSERT_EQ(h.RequestedState(), GAME::GS_POSTWINSELECTION);
        ASSERT_TRUE(h.FollowRequest());
        ASSERT_EQ(h.CurrentScene(), "PostWinScreen");
        ASSERT_EQ(ENGINE::SceneManager::GetSceneMgr()->EarlierScene(), arena);
    }

    ENGINE::Entity* LoadingScreen() { return Tagged("LoadingScreen"); }
};

}  // namespace

TEST_F(PostWin, ItsSceneLoadsWithEveryPictureAndTheQuestionOutOfView)
{
    for (ENGINE::Entity& e : h.Entities().GetEntities()) {
        // Inactive entities and those without graphics have no picture to check.
        if (!e.IsActive() || !e.GetGraphics()) continue;
        EXPECT_NE(e.GetGraphics()->GetTexture(), nullptr) << e.GetName() << ": " << e.GetGraphics()->GetTexName();
    }
    // A height of 5 divides what is in view from what is not: buttons lie within 5 of the middle,
    // the question above it.
    for (const char* tag : kButtons) {
        ENGINE::Entity* button = Tagged(tag);
        ASSERT_NE(button, nullptr) << tag;
        EXPECT_LT(std::fabs(PosY(tag)), 5.0f) << tag;
        EXPECT_EQ(button->GetGraphics()->GetLayerTypeNumber(), 4) << tag;
    }
    for (const char* tag : kQuestion) {
        ASSERT_NE(Tagged(tag), nullptr) << tag;
        EXPECT_GT(PosY(tag), 5.0f) << tag << " waits out of view";
    }
    EXPECT_FALSE(GAME::FindEntitiesByTagPrefix("Cloud").empty());
    EXPECT_NE(h.Engine().m_resourceManager->Peek("TempLoad"), nullptr) << "the loading picture is ready";
}

TEST_F(PostWin, UpAndDownMoveTheCursorOnReleaseWithATock)
{
    // The buttons and the question are separate ranges: Down stops at Quit (4) and Up stops at Yes
    // (5). A key that cannot move the cursor still gives its tock.
    const struct {
        int from;
        int key;
        int to;
    } cases[] = {
        {0, 'W', 0}, {1, 'W', 0}, {4, 'W', 3}, {6, 'W', 5}, {5, 'W', 5},
        {0, 'S', 1}, {3, 'S', 4}, {4, 'S', 4}, {5, 'S', 6}, {6, 'S', 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " key " << char(c.key));
        // MoveTo counts its Down taps from item 0 and cannot leave an open question, so each case
        // needs a fresh arrival.
        ArriveAfter("Rock4P");
        MoveTo(c.from);
        // Taken after MoveTo, whose own taps make sounds too.
        const int before = h.Frame();
        Tap(c.key);
        EXPECT_EQ(Cursor(), c.to);
        EXPECT_EQ(SoundsSince(before), std::vector<std::string>{"SFX_O_Tock"});
        EXPECT_FALSE(h.ChangeRequested());
    }
}

TEST_F(PostWin, AKeyActsOnItsReleaseNotItsPress)
{
    const struct {
        int key;
        int from;
        int to;
    } cases[] = {{'S', 0, 1}, {'W', 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(char(c.key));
        ArriveAfter("Rock4P");
        MoveTo(c.from);
        h.Hold(c.key);
        h.RunState(30);
        EXPECT_EQ(Cursor(), c.from) << "held, not released";
        // Looks back over just the 30 held frames, so the tock of MoveTo(1) is not counted.
        EXPECT_TRUE(SoundsSince(h.Frame() - 30).empty());
        h.Release(c.key);
        h.RunState(1);
        EXPECT_EQ(Cursor(), c.to) << "the frame of the release";
        h.RunState(5);
        EXPECT_EQ(Cursor(), c.to) << "once";
    }
}

TEST_F(PostWin, AKeyHeldIntoTheScreenActsWhenReleasedThere)
{
    // Walks the way in by hand instead of with ArriveAfter, because the key has to go down before
    // the screen changes. Cave4P differs from SetUp's Rock4P, so the request at the end must come
    // from this second arrival.
    ASSERT_TRUE(h.Enter(GAME::GS_WINSCREEN));
    ENGINE::SceneManager::GetSceneMgr()->Name("Previous") = "Cave4P";
    h.Hold('F');
    h.RunState(1000);
    ASSERT_TRUE(h.FollowRequest());
    h.RunState(20);
    EXPECT_EQ(LoadingScreen(), nullptr);
    h.Release('F');
    h.RunState(1);
    EXPECT_NE(LoadingScreen(), nullptr);
    // RunState returns the frames it ran: 1 of 5 means that the request came in the very next
    // frame.
    EXPECT_EQ(h.RunState(5), 1);
    EXPECT_EQ(h.RequestedState(), GAME::GS_CAVE);
    EXPECT_EQ(h.RequestedScene(), "Cave4P");
}

TEST_F(PostWin, AttackActsOnTheCursor)
{
    // loading: the loading screen shows in the frame of the release and the
    // request follows in the next; otherwise the request (if any) is at once.
    const struct {
        int item;
        bool loading;
        int state;
        const char* scene;
    } cases[] = {
        {0, true, GAME::GS_ROCK, "Rock4P"},
        {1, true, GAME::GS_MAPSELECTION, "MapSelection"},
        {2, true, GAME::GS_CHARACTERSELECTION, "CharacterSelection"},
        {3, false, GAME::GS_MAINMENU, "MainMenu"},
        {5, false, GAME::GS_QUIT, "QUIT"},
    };
    // Quit (4) is not in the table because it only opens the question, which has its own test. Yes
    // (5) is reached through it, so the click that opened it falls before the count starts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        ArriveAfter("Rock4P");
        MoveTo(c.item);
        const int before = h.Frame();
        h.Press('F');
        h.RunState(1);
        EXPECT_FALSE(h.ChangeRequested()) << "not on the press";
        if (c.loading) {
            h.RunState(1);
            EXPECT_NE(LoadingScreen(), nullptr);
            EXPECT_FALSE(h.ChangeRequested()) << "the loading screen is drawn first";
        }
        // With a loading screen, frame 1 is the press, frame 2 the release and frame 3 the
        // request; without one, the request comes in frame 2. Either way one frame is left to run
        // here.
        EXPECT_EQ(h.RunState(5), 1);
        EXPECT_EQ(h.RequestedState(), c.state);
        EXPECT_EQ(h.RequestedScene(), c.scene);
        EXPECT_EQ(Count(SoundsSince(before), "SFX_O_Click"), 1);
    }
}

TEST_F(PostWin, QuitAsksFirstAndNoComesBackToPlayAgain)
{
    // Heights before the question opens, to measure both shifts against and to prove that No
    // restores them.
    float buttons[5], question[3];
    for (int i = 0; i < 5; ++i) buttons[i] = PosY(kButtons[i]);
    for (int i = 0; i < 3; ++i) question[i] = PosY(kQuestion[i]);

    MoveTo(4);
    const int before = h.Frame();
    Tap('F');
    EXPECT_EQ(Cursor(), 5);
    EXPECT_EQ(SoundsSince(before), std::vector<std::string>{"SFX_O_Click"});
    // Buttons and question trade places by 10 units: a button at 0 goes to 10, out of view, while
    // the question comes down by as much.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(PosY(kButtons[i]), buttons[i] + 10.0f) << kButtons[i];
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(PosY(kQuestion[i]), question[i] - 10.0f) << kQuestion[i];
    EXPECT_FALSE(h.ChangeRequested());

    // Down goes from Yes to No, and Attack there closes the question. The cursor lands on item 0,
    // not back on Quit.
    Tap('S');
    Tap('F');
    EXPECT_EQ(Cursor(), 0);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(PosY(kButtons[i]), buttons[i]) << kButtons[i];
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(PosY(kQuestion[i]), question[i]) << kQuestion[i];
    EXPECT_FALSE(h.ChangeRequested());
}

TEST_F(PostWin, PlayAgainAfterAScreenThatIsNoArenaRequestsNothing)
{
    ArriveAfter("MainMenu");
    h.Press('F');
    // One frame for the press and one for the release, which shows the loading screen.
    h.RunState(2);
    EXPECT_NE(LoadingScreen(), nullptr);
    // All 30 frames run, so no request cut the run short.
    EXPECT_EQ(h.RunState(30), 30);
    EXPECT_FALSE(h.ChangeRequested());
    EXPECT_EQ(h.RequestedState(), GAME::GS_POSTWINSELECTION);
    EXPECT_EQ(LoadingScreen(), nullptr) << "the screen stays: so must its view";
}

TEST_F(PostWin, TheSelectedPieceIsLargerAndGold)
{
    MoveTo(2);
    for (int item = 0; item < 5; ++item) {
        const ENGINE::ECSTransform& at = *Tagged(kCursorTags[item])->GetTransform();
        EXPECT_FLOAT_EQ(at.GetScaleX(), item == 2 ? 6.1f : 6.0f) << item;
        EXPECT_FLOAT_EQ(at.GetScaleY(), item == 2 ? 1.0f : 0.9f) << item;
    }
    // Four Down taps from 2 give 3, 4, 4, 4; Attack then opens the question on Yes and one more
    // Down reaches No.
    MoveTo(6);  // from 2, the first Down taps stop at Quit
    EXPECT_FLOAT_EQ(Tagged("PNo")->GetTransform()->GetScaleX(), 4.85f);
    EXPECT_FLOAT_EQ(Tagged("PYes")->GetTransform()->GetScaleX(), 4.75f);
    EXPECT_TRUE(IsWhite(*Tagged("PYes")));

    h.Engine().m_graphicManager->m_gameFullscreen = false;
    // In fullscreen this Up would turn Yes gold and No white.
    Tap('W');
    EXPECT_TRUE(IsGold(*Tagged("PNo"))) << "no highlight under the editor";
}

TEST_F(PostWin, CloudsDriftLeftAndStartOverAtMinusEleven)
{
    ENGINE::Entity* cloud = GAME::FindEntitiesByTagPrefix("Cloud").front();
    // Must come before Restart, since Init takes the cloud's place at that moment as its start.
    cloud->GetTransform()->SetPosX(0.0f);
    h.Restart();  // Init again: the cloud starts from 0
    h.RunState(1);
    EXPECT_FLOAT_EQ(cloud->GetTransform()->GetPosX(), -0.01f);
    float lowest = 0.0f;
    int frame = 1;
    // The jump back to 0 ends the loop; the frame limit ends it if the cloud never starts over.
    while (cloud->GetTransform()->GetPosX() < 0.0f && frame < 1200) {
        lowest = std::min(lowest, cloud->GetTransform()->GetPosX());
        h.RunState(1);
        ++frame;
    }
    EXPECT_EQ(cloud->GetTransform()->GetPosX(), 0.0f);
    // 0.6 units a second at 60 frames is 0.01 a frame, so 11 units take 1100 frames; the margin of
    // one allows for float rounding.
    EXPECT_NEAR(frame, 1100, 1) << "0.6 units a second to -11";
    // The cloud is put back in the frame that reaches the limit, so -11 is never seen from
    // outside.
    EXPECT_GT(lowest, -11.0f);
}

TEST_F(PostWin, ABadSchemeGivesNoKeysAndReportsThem)
{
    // Entry 0 is player 1, whose keys drive this screen; 7 is a scheme without keys.
    h.Engine().m_inputSystem->GetControllerSystem()->PlayerSchemes()[0] = 7;
    // Cleared so that the counts below cover one frame: one line for each action.
    ENGINE::EngineLog.clear();
    h.RunState(1);
    EXPECT_EQ(LogLines("CONT_SYS::_DOWN_BAD_CONFIG_VALUE"), 1);
    EXPECT_EQ(LogLines("CONT_SYS::_BASICATTACK_BAD_CONFIG_VALUE"), 1);
    Tap('S');
    Tap('F');
    EXPECT_EQ(Cursor(), 0);
    EXPECT_FALSE(h.ChangeRequested());
}
