// The arenas' pause menu as a player meets it in the Forest: Escape or Return
// pauses and resumes, player 1's keys move the cursor and choose, the pages
// flip with anyone's Left and Right, and Restart and Quit end the match.
#include <map>

#include "engine/ecs/ECSRigidBody.h"
#include "engine/input/ControllerSystem.h"
#include "engine/physics/PhysicSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/birds/CharacterClass.h"
#include "game/common/EntityQueries.h"
#include "game/match/ArenaMatch.h"
#include "game/match/GameSettings.h"
#include "game/match/Player.h"
#include "game/states/Arenas.h"
#include "game/states/PauseMenu.h"
#include "game/states/ScreenFixture.h"

using namespace screentest;

namespace {

// The tags of all the pieces the menu moves. Their heights in the scene are stored on entry, and
// each test that resumes can compare against them.
const char* const kPieces[] = {"PPauseScreen", "PButtonResume", "PButtonRestart", "PButtonHow",      "PButtonQuit",
                               "PYes",         "PNo",           "PBack",          "PRestartConfirm", "PQuitConfirm",
                               "PHowPage1",    "PHowPage2"};
// In the order of the menu's item numbers: 0 to 3 are the main page, 4 and 5 the two answers, 6 is
// Back. GoldItem returns an index into this list, which the tests compare with the cursor, so the
// order must match the enum.
const char* const kItemTags[] = {"PButtonResume", "PButtonRestart", "PButtonHow", "PButtonQuit", "PYes",
                                 "PNo",           "PBack"};

constexpr int kEsc = VK::Escape;

// Starts a two-player match in the Forest and offers keys, piece heights and the gold item to the
// tests. The bird choices must be set before Enter, as the arena is built from them there.
class PauseMenu : public ScreenFixture {
protected:
    void SetUp() override
    {
        GAME::GameSettings& settings = *GAME::GameSettings::GetInstance();
        settings.m_playerCount = 2;
        settings.SetCharacter(1, "Dodo");
        settings.SetCharacter(2, "Kiwi");
        ASSERT_TRUE(h.Enter(GAME::GS_FOREST));
        for (const char* tag : kPieces) {
            ENGINE::Entity* piece = Tagged(tag);
            ASSERT_NE(piece, nullptr) << tag;
            // Taken before any pause, because the menu shifts these same pieces and a later
            // reading could be off by a shift.
            m_sceneY[tag] = piece->GetTransform()->GetPosY();
        }
        h.RunState(5);
    }

    // A key down for one frame: the pause keys and the menu see it in the
    // frame after, a release one frame later; three frames take both.
    void Key(int vk)
    {
        // A key held for one frame is answered in frame 2 by the menu and, on its release, in
        // frame 3 by the pause. With fewer frames, the next key of a sequence would come before
        // this one had taken effect.
        h.Press(vk);
        h.RunState(3);
    }
    void Keys(std::initializer_list<int> keys)
    {
        for (int vk : keys) Key(vk);
    }

    float Y(const char* tag) { return Tagged(tag)->GetTransform()->GetPosY(); }
    // How far a piece stands above its scene spot: 10 when shown.
    float Shown(const char* tag) { return m_sceneY[tag] - Y(tag); }
    // Which page lies in front is told by this depth alone: 4 puts page 2 behind page 1, 6 puts it
    // in front.
    int Page2Z() { return Tagged("PHowPage2")->GetGraphics()->GetZIndex(); }
    const GAME::PauseMenuState& Menu() { return GAME::PauseMenu(); }

    void ExpectEveryPieceAtItsSceneSpot()
    {
        for (const char* tag : kPieces) EXPECT_EQ(Y(tag), m_sceneY[tag]) << tag;
        EXPECT_EQ(Page2Z(), 4);
    }

    // The item shown gold; -1 for none or several.
    int GoldItem()
    {
        // A second gold item gives the same -1 as none at all, so a highlight left behind on an
        // old item fails a test just as a missing one does.
        int gold = -1;
        for (int item = 0; item < 7; ++item) {
            if (!IsGold(*Tagged(kItemTags[item]))) continue;
            if (gold != -1) return -1;
            gold = item;
        }
        return gold;
    }

    ENGINE::ControllerSystem& Pads() { return *h.Engine().m_inputSystem->GetControllerSystem(); }

    // Scene height by tag, filled once in SetUp.
    std::map<std::string, float> m_sceneY;
};

TEST_F(PauseMenu, EscapeOrReturnReleasedPausesAndResumes)
{
    for (int key : {kEsc, int(VK::Return)}) {
        h.Press(key);
        // Two frames take in the press but not yet the release, which the pause waits for; the
        // third frame brings it.
        h.RunState(2);
        EXPECT_FALSE(h.Paused()) << "a key still down does nothing";
        h.RunState(1);
        ASSERT_TRUE(h.Paused());
        // Match mode is off while paused and must come back on resuming, which is checked after
        // the second key.
        EXPECT_FALSE(Pads().IsMatchMode());
        for (const char* tag : {"PPauseScreen", "PButtonResume", "PButtonRestart", "PButtonHow", "PButtonQuit"})
            EXPECT_EQ(Shown(tag), 10.0f) << tag;
        EXPECT_EQ(GoldItem(), GAME::P_RESUME);

        Key(key);
        EXPECT_FALSE(h.Paused());
        EXPECT_TRUE(Pads().IsMatchMode());
        ExpectEveryPieceAtItsSceneSpot();
    }
}

TEST_F(PauseMenu, EveryWayOutLeavesThePiecesWhereTheSceneHasThem)
{
    const int F = 'F', S = 'S';
    struct Path {
        const char* name;
        std::vector<int> keys;  // after the pause, before the last Escape
        bool closesMenu;        // the path itself resumes the match
    };
    // Every path starts with the cursor on Resume. S moves down and F chooses, so S, F opens the
    // restart question, S, S, S, F the quit question and S, S, F the pages. A further S, F answers
    // No, and a further F on the pages is Back.
    const Path paths[] = {
        {"Resume", {F}, true},
        {"resume key on the restart question", {S, F}, false},
        {"resume key on the quit question", {S, S, S, F}, false},
        {"resume key on the pages", {S, S, F}, false},
        {"No on the restart question", {S, F, S, F}, false},
        {"No on the quit question", {S, S, S, F, S, F}, false},
        {"Back on the pages", {S, S, F, F}, false},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        Key(kEsc);
        ASSERT_TRUE(h.Paused());
        for (int vk : path.keys) Key(vk);
        // These paths end with the menu still open, on a question, on the pages or back on the
        // main page, so it takes the resume key to leave.
        if (!path.closesMenu) {
            ASSERT_TRUE(h.Paused());
            Key(kEsc);
        }
        EXPECT_FALSE(h.Paused());
        // Leaving a question or the pages puts the cursor back on Resume, which lets the next path
        // count its keys from there.
        EXPECT_EQ(Menu().cursor, GAME::P_RESUME);
        EXPECT_FALSE(Menu().restartConfirmOpen || Menu().quitConfirmOpen || Menu().howToPlayOpen);
        EXPECT_TRUE(Pads().IsMatchMode());
        ExpectEveryPieceAtItsSceneSpot();
    }
}

TEST_F(PauseMenu, EachPageShowsItsOwnPieces)
{
    Key(kEsc);
    Keys({'S', 'F'});  // Restart
    EXPECT_EQ(Menu().cursor, GAME::P_YES);
    for (const char* tag : {"PYes", "PNo", "PRestartConfirm", "PPauseScreen"}) EXPECT_EQ(Shown(tag), 10.0f) << tag;
    // The main buttons have gone back to their scene spots to make room for the question; the
    // background stays up.
    for (const char* tag : {"PButtonResume", "PButtonQuit", "PQuitConfirm"}) EXPECT_EQ(Shown(tag), 0.0f) << tag;
    Keys({'S', 'F'});  // No

    // After No the cursor is on Resume again, so two steps down reach How to play.
    Keys({'S', 'S', 'F'});  // How to play
    EXPECT_EQ(Menu().cursor, GAME::P_BACK);
    EXPECT_EQ(GoldItem(), GAME::P_BACK);
    for (const char* tag : {"PHowPage1", "PHowPage2"}) EXPECT_EQ(Shown(tag), 10.0f) << tag;
    // The pause's own pages, whose key line names the pause's keys.
    EXPECT_EQ(Tagged("PHowPage1")->GetGraphics()->GetTexName(), "HowtoPlay_Game_Pause");
    EXPECT_EQ(Tagged("PHowPage2")->GetGraphics()->GetTexName(), "HowtoPlay_Controls_Pause");
    // These two are lifted a second time instead of being put back, hence two shifts of 10;
    // closing the pages has to undo both.
    for (const char* tag : {"PPauseScreen", "PButtonHow"}) EXPECT_EQ(Shown(tag), 20.0f) << tag;
    EXPECT_EQ(Shown("PBack"), 0.0f);
}

TEST_F(PauseMenu, UpAndDownMoveTheCursorWithinItsPage)
{
    const int W = 'W', S = 'S', F = 'F';
    struct Case {
        std::vector<int> keys;
        int cursor;
    };
    // Each page stops the cursor at its own ends: four S on the main page stay at 3, and W on Yes
    // stays at 4 instead of going to 3. On the pages Back is the only item, so both keys leave 6.
    const Case cases[] = {
        {{W}, 0},       {{S}, 1},          {{S, S, S}, 3},    {{S, S, S, S}, 3}, {{S, S, W}, 1},    {{S, F}, 4},
        {{S, F, S}, 5}, {{S, F, S, S}, 5}, {{S, F, S, W}, 4}, {{S, F, W}, 4},    {{S, S, F, W}, 6}, {{S, S, F, S}, 6},
    };
    for (const Case& c : cases) {
        // The cursor outlives a pause, so without the reset a case would start where the previous
        // one ended.
        GAME::ResetPauseMenu();  // each case from Resume
        Key(kEsc);
        ASSERT_TRUE(h.Paused());
        const int from = h.Frame();
        for (int vk : c.keys) Key(vk);
        EXPECT_EQ(Menu().cursor, c.cursor) << testing::PrintToString(c.keys);
        EXPECT_EQ(GoldItem(), c.cursor) << testing::PrintToString(c.keys);
        int moves = 0;
        // Every W and S is expected to sound, even where the cursor cannot move: S, S, S, S gives
        // four sounds but ends on 3. F is left out.
        for (int vk : c.keys) moves += vk != F;
        EXPECT_EQ(Count(SoundsSince(from), "SFX_O_Tock"), moves) << testing::PrintToString(c.keys);
        Key(kEsc);
        ASSERT_FALSE(h.Paused());
    }
}

TEST_F(PauseMenu, TheCursorStaysWhereTheLastPauseLeftIt)
{
    Key(kEsc);
    Keys({'S', 'S'});
    // The first Escape resumes and the second pauses again. From the main page the cursor is kept,
    // unlike after a question.
    Key(kEsc);
    Key(kEsc);
    EXPECT_EQ(Menu().cursor, GAME::P_HOW);
    EXPECT_EQ(GoldItem(), GAME::P_HOW);
}

TEST_F(PauseMenu, OpeningAQuestionStepsThePausedSceneSevenTimes)
{
    // A body falling far from everything.
    ENGINE::Entity* stone = h.Entities().CreateEntity();
    ASSERT_NE(stone, nullptr);
    h.Entities()._CreateComponent(stone, ENGINE::ComponentType::TRANSFORM);
    h.Entities()._CreateComponent(stone, ENGINE::ComponentType::RIGID_BODY);
    stone->GetRigidBody()->SetDynamic(true);
    stone->GetRigidBody()->SetGravity(true);

    Key(kEsc);
    // The cursor goes to Restart before the stone is placed, so that only the F below lies between
    // placing and measuring.
    Key('S');
    ENGINE::PhysicSystem& physics = *h.Engine().m_physicSystem;
    auto place = [&] {
        stone->GetTransform()->SetPosition(-60.0f, -60.0f, 0.0f);
        stone->GetRigidBody()->SetVelocity(0.0f, 0.0f, 0.0f);
    };
    place();
    // The reference fall: seven steps called directly, with no menu involved.
    for (int step = 0; step < 7; ++step) physics.Update();
    const ENGINE::Vector2D sevenSteps = stone->GetTransform()->GetPosition();
    // Makes sure that the stone falls at all; if it stood still, the comparison below would hold
    // for any number of steps.
    ASSERT_NE(sevenSteps.Y, -60.0f);

    // Same place and no speed, so an equal number of steps ends at exactly the same height.
    place();
    Key('F');  // the restart question: four buttons and three pieces move
    ASSERT_TRUE(Menu().restartConfirmOpen);
    // Exact equality also shows that the three paused frames of the key add no steps of their own.
    EXPECT_EQ(stone->GetTransform()->GetPosY(), sevenSteps.Y);
}

TEST_F(PauseMenu, AnyonesRightFlipsThePagesOnceEvenOutOfView)
{
    // Four different keys for Right although the match has two players: the pages listen to every
    // scheme, not just to player 1.
    for (int right : {int('D'), int(VK::Right), int('V'), VK::Numpad0 + 6}) {
        Key(kEsc);
        const int from = h.Frame();
        // Ten frames of holding must flip once and sound once, since only the press counts. The
        // pages are not open yet, but the depth changes all the same.
        h.Hold(right);
        h.RunState(10);
        h.Release(right);
        h.RunState(2);
        EXPECT_EQ(Page2Z(), 6);
        EXPECT_EQ(Count(SoundsSince(from), "SFX_O_Tock"), 1);

        Keys({'S', 'S', 'F'});  // the pages open with page 1 in front
        // Opening the pages undoes the flip made out of view, so reading starts at page 1.
        EXPECT_EQ(Page2Z(), 4);
        h.Hold(right);
        h.RunState(3);
        EXPECT_EQ(Page2Z(), 6);
        h.Release(right);
        // Counting starts here, which keeps the sound of the flip forward out of the count for the
        // flip back.
        const int back = h.Frame();
        h.Hold('A');
        h.RunState(3);
        h.Release('A');
        EXPECT_EQ(Page2Z(), 4);
        EXPECT_EQ(Count(SoundsSince(back), "SFX_O_Tock"), 1) << "flipping back sounds as flipping forward";
        Key(kEsc);
        ASSERT_FALSE(h.Paused());
    }
}

TEST_F(PauseMenu, YesOnTheQuitQuestionEndsTheProgramThroughFreeAndUnload)
{
    // Read while the match still stands, because following the request frees the arena.
    const int music = GAME::ArenaGlobalsOf(GAME::GS_FOREST)->musicChannel;
    Key(kEsc);
    // Three steps reach Quit, F opens its question with the cursor on Yes, and the second F
    // accepts.
    Keys({'S', 'S', 'S', 'F', 'F'});
    EXPECT_EQ(h.RequestedState(), GAME::GS_QUIT);
    EXPECT_EQ(h.RequestedScene(), "QUIT");
    testing::internal::CaptureStdout();
    // False means there is no state to go on with. The two messages are searched for as one
    // string, so Free has to come right before Unload.
    EXPECT_FALSE(h.FollowRequest());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(" FREE IF RESTART\n UNLOAD IF RESTART\n"), std::string::npos) << out;
    EXPECT_FALSE(h.Audio().IsPlaying(music));
    for (const ENGINE::Entity& e : h.Entities().GetEntities()) EXPECT_FALSE(e.IsActive()) << e.GetName();
}

// Brings the match to the open restart question with the cursor on Yes, after noting what a
// restarted match has to look like again.
class PauseRestart : public PauseMenu {
protected:
    void SetUp() override
    {
        PauseMenu::SetUp();
        // The positions the birds must return to, read before the match has had time to change
        // anything.
        for (const char* spawn : {"Spawn1", "Spawn2"})
            m_spawned.push_back(Tagged(spawn)->GetTransform()->GetPosition());
        // The count right after entry; a restart that added a second set of sparkles would raise
        // it.
        m_sparkles = ActiveNamed("TipareSpark");
        Tagged("HatSpawn")->SetName("Kept");  // a scene read again would lose it
        h.RunState(200);                      // the intro is over, the birds have moved
        Key(kEsc);
        Keys({'S', 'F'});
        ASSERT_TRUE(Menu().restartConfirmOpen);
    }

    GAME::ArenaMatch& Arena() { return GAME::ArenaGlobalsOf(GAME::GS_FOREST)->arena; }
    static ENGINE::Vector2D BirdAt(const GAME::Player& player)
    {
        return player.m_character->GetEntity()->GetTransform()->GetPosition();
    }
    static int ActiveNamed(const std::string& name)
    {
        int n = 0;
        // Slots of deleted entities stay in the list, so only active ones may count.
        for (const ENGINE::Entity& e : ENGINE::EntityManager::GetInstance()->GetEntities())
            n += e.IsActive() && e.GetName() == name;
        return n;
    }

    // Follows the pending request and checks the match it leads to, so a test must have brought
    // about the restart first.
    void ExpectAFreshMatch()
    {
        testing::internal::CaptureStdout();
        ASSERT_TRUE(h.FollowRequest());
        const std::string out = testing::internal::GetCapturedStdout();
        // Free followed at once by Init, with no Unload, means the match is rebuilt on the scene
        // already loaded. The renamed entity checked below proves the same from the scene's side.
        EXPECT_NE(out.find(" FREE IF RESTART\n INIT IF RESTART\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("UNLOAD"), std::string::npos) << out;
        EXPECT_EQ(h.CurrentState(), GAME::GS_FOREST);
        EXPECT_EQ(h.CurrentScene(), "Forest4P");
        EXPECT_FALSE(h.Paused());
        EXPECT_EQ(ActiveNamed("LoadingScreen"), 0);
        EXPECT_EQ(ActiveNamed("Tipare"), 1);
        EXPECT_EQ(ActiveNamed("TipareSpark"), m_sparkles);
        EXPECT_NE(GAME::FindEntityByName("Kept"), nullptr);
        ExpectEveryPieceAtItsSceneSpot();
        // An assertion, because the loop uses the same index into both lists.
        ASSERT_EQ(Arena().Players().size(), m_spawned.size());
        for (size_t n = 0; n < m_spawned.size(); ++n) {
            EXPECT_EQ(BirdAt(*Arena().Players()[n]).X, m_spawned[n].X);
            EXPECT_EQ(BirdAt(*Arena().Players()[n]).Y, m_spawned[n].Y);
        }
    }

    std::vector<ENGINE::Vector2D> m_spawned;
    int m_sparkles = 0;
};

TEST_F(PauseRestart, YesShowsTheLoadingScreenThenRestartsInTheNextFrame)
{
    h.Press('F');
    h.RunState(2);  // Yes in the second frame
    // The loading screen gets a frame of its own before the change is requested, so that it can be
    // drawn.
    EXPECT_EQ(ActiveNamed("LoadingScreen"), 1);
    EXPECT_FALSE(h.ChangeRequested());
    EXPECT_EQ(h.RunState(1), 1);
    EXPECT_EQ(h.RequestedState(), GAME::GS_RESTART);
    EXPECT_EQ(h.RequestedScene(), "RESTART");
    EXPECT_EQ(Menu().cursor, GAME::P_RESUME);
    // The menu's state is cleared along with the request; a flag left set would ask for another
    // restart in the new match.
    EXPECT_FALSE(Menu().restartPending);
    ExpectAFreshMatch();
}

TEST_F(PauseRestart, TheResumeKeyRightAfterYesStillRestarts)
{
    h.Press('F');
    // Both keys go down together, but the menu answers F on the press and the pause answers Escape
    // on the release one frame later, which is the frame the restart is due in.
    h.Press(kEsc);
    h.RunState(2);  // Yes; the resume key is released in the next frame
    ASSERT_EQ(ActiveNamed("LoadingScreen"), 1);
    h.RunState(1);
    // The resume key did its work and the match is no longer paused, yet the pending restart still
    // goes through.
    EXPECT_FALSE(h.Paused());
    EXPECT_EQ(h.RequestedState(), GAME::GS_RESTART);
    EXPECT_EQ(h.RequestedScene(), "RESTART");
    ExpectAFreshMatch();
}

TEST_F(PauseMenu, ABadSchemeLeavesTheMenuStillButTheResumeKeyWorks)
{
    // Scheme 7 gives player 1 no keys, so the menu cannot read Down or Attack, while Escape does
    // not depend on a scheme.
    Pads().PlayerSchemes()[0] = 7;
    Key(kEsc);
    ASSERT_TRUE(h.Paused());
    // Opening the pause has already written such lines, so the counts below are differences.
    const int downBefore = LogLines("CONT_SYS::_DOWN_BAD_CONFIG_VALUE");
    const int attackBefore = LogLines("CONT_SYS::_BASICATTACK_BAD_CONFIG_VALUE");
    Keys({'S', 'F', VK::Down, '/'});
    EXPECT_EQ(Menu().cursor, GAME::P_RESUME);
    EXPECT_FALSE(Menu().restartConfirmOpen);
    // Four keys of three frames each are 12 frames, and each of them logs one line for Down and
    // one for Attack.
    EXPECT_EQ(LogLines("CONT_SYS::_DOWN_BAD_CONFIG_VALUE") - downBefore, 12);
    EXPECT_EQ(LogLines("CONT_SYS::_BASICATTACK_BAD_CONFIG_VALUE") - attackBefore, 12);
    Key(kEsc);
    EXPECT_FALSE(h.Paused());
}

}  // namespace
