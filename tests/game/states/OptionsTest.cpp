/*
 * Drives the options screen through a headless run of its state: keys go in frame by frame, and
 * the checks read the screen's fields, the scene's pieces, the sounds of a frame and the requested
 * state. The settings side changes window and volumes through GameSettings, while the seat side
 * edits a draft of devices that reaches the controller schemes only on a confirm. Tests that need
 * settings or a scene changed before the screen starts build their own harness instead of using
 * the fixture. Key presses need a frame of release between them, and on the seat side a pause of
 * kKeyGap frames.
 */
#include "game/states/Options.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/CoreEngine.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/input/ControllerSystem.h"
#include "engine/input/ControlScheme.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"
#include "game/match/GameSettings.h"
#include "game/states/GameStateTable.h"
#include "game/states/MenuKit.h"
#include "game/states/SeatFixture.h"
#include "support/game/StateHarness.h"

using namespace GAME;
using namespace seattest;
namespace VK = ENGINE::VK;

namespace {

using FreeScreenAtEnd = FreeAtEnd<OptionsFree>;

// Enters the options before each test. The harness is declared before the screen's guard, so the
// guard is destroyed first, while the engine behind the screen still exists.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.Enter(GS_OPTIONS));
        // A run's first frame measures no time: the pauses count from the second.
        h.RunState(1);
    }

    // Valid only once the state has been entered, since it dereferences the global the screen is
    // reached through; the assertion in SetUp stops a test before it gets here.
    OptionsScreen& Screen() { return *CurrentOptionsScreen; }
    ControlSelectionScreen& Controls() { return *CurrentOptionsScreen->m_controls; }

    // A key for one frame; the rest of the frames it waits.
    void Tap(int vk, int frames = 2)
    {
        // The default of two frames gives one with the key down and one with it up, so that
        // tapping the same key again counts as a new press. On the seat side pass kKeyGap, or the
        // next key falls into the pause.
        h.Press(vk);
        h.RunState(frames);
    }
    // Looks at the very last frame only: after a Tap of two frames the key's sound is one frame
    // further back, so such tests pass 1 to Tap or ask for Frame() - 1.
    std::vector<std::string> SoundsOfLastFrame() const { return h.SoundsIn(h.Frame()); }
    // The controls side, with its first pause run out.
    void ShowControls() { Tap(kRight, kKeyGap); }

    testsupport::StateHarness h;
    FreeScreenAtEnd freeScreen;
};

}  // namespace

TEST_F(OptionsTest, EntryShowsTheSettingsAndSeatsFourPlayers)
{
    EXPECT_TRUE(Screen().m_onSettings);
    EXPECT_EQ(Screen().m_row, 0);
    EXPECT_EQ(GameSettings::GetInstance()->m_playerCount, 4);
    EXPECT_EQ(TextureOf(Screen().m_fullScreenToggle), "YES_FS");
    EXPECT_EQ(TextureOf(Screen().m_sfxBird), "VOL_5");
    EXPECT_EQ(TextureOf(Screen().m_bgmBird), "VOL_5");
    EXPECT_EQ(PositionOf(Screen().m_greenBorder).Y, -1.063f);

    // The seat editor waits out of view; its highlight is tinted, not moved.
    for (ENGINE::Entity* row : Controls().m_rows) EXPECT_EQ(PositionOf(row).Y, 20.0f);
    // A height of 20 is where the seat editor's pieces are parked; the tests below read it as
    // hidden.
    EXPECT_EQ(PositionOf(Controls().m_background).Y, 20.0f);
    ASSERT_NE(Controls().m_highlight, nullptr);
    EXPECT_EQ(PositionOf(Controls().m_highlight).Y, 20.0f);
    EXPECT_FLOAT_EQ(Controls().m_highlight->GetGraphics()->GetRGB().X, 0.98f);
    h.RunState(30);
    EXPECT_EQ(PositionOf(Controls().m_background).Y, 20.0f) << "the settings side alone is shown";
}

TEST_F(OptionsTest, TheSceneLoadsWithEveryPictureFound)
{
    // (The screen's own pop-up pieces, unnamed, get their pictures as they show.)
    for (const ENGINE::Entity& e : h.Entities().GetEntities())
        if (e.IsActive() && e.GetGraphics() && e.GetName() != "New Entity") {
            EXPECT_NE(e.GetGraphics()->GetTexture(), nullptr) << e.GetName() << ": " << e.GetGraphics()->GetTexName();
        }
    for (const char* tag : {"FullScreenToggle", "SFXBird", "BGMBird", "GreenBorder", "Highlight"})
        EXPECT_EQ(FindEntitiesByTag(tag).size(), 1u) << tag;
    for (const char* name : {"P1", "P2", "P3", "P4", "Overlay_01", "Overlay_02", "Cont_BG", "MinPWarning"}) {
        ASSERT_NE(FindEntityByName(name), nullptr) << name;
        EXPECT_EQ(PositionOf(FindEntityByName(name)).Y, 20.0f) << name << " waits out of view";
    }
}

TEST(OptionsValues, EntryShowsTheSettingsInForce)
{
    // The settings must be in place before Enter, when the screen reads them, so the fixture,
    // which enters in SetUp, would come too late.
    testsupport::StateHarness h;
    FreeScreenAtEnd freeScreen;
    GameSettings* settings = GameSettings::GetInstance();
    settings->m_fullscreen = false;
    // Pictures are numbered in steps of 0.2, so 0.4 shows VOL_2. A volume of 0.3 matches no step
    // and leaves the scene's own VOL_5.
    settings->m_sfxVolume = 0.4f;
    settings->m_musicVolume = 0.3f;  // between the steps: the picture stays
    ASSERT_TRUE(h.Enter(GS_OPTIONS));
    EXPECT_EQ(TextureOf(CurrentOptionsScreen->m_fullScreenToggle), "NO_FS");
    EXPECT_EQ(TextureOf(CurrentOptionsScreen->m_sfxBird), "VOL_2");
    EXPECT_EQ(TextureOf(CurrentOptionsScreen->m_bgmBird), "VOL_5");
}

TEST(OptionsValues, AVolumeStepsFromOneRoundToZeroAndUpAndReachesPlayingSounds)
{
    // Each row steps one category while a sound of the other plays along, so a change that leaked
    // across categories would show.
    const struct {
        const char* what;
        int downs;  // to the row
        const char* tag;
        const char* playing;  // a sound of the category, playing before the change
        const char* other;    // a sound of the other category, which keeps its volume
        ENGINE::SoundCategory category;
    } rows[] = {
        {"effects", 1, "SFXBird", "SFX_E_Waterfall", "Music_MainMenu_short", ENGINE::SFX},
        {"music", 2, "BGMBird", "Music_MainMenu_short", "SFX_E_Waterfall", ENGINE::Music},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh harness for each row keeps the volumes of the first from reaching the second,
        // which also expects to start from full volume.
        testsupport::StateHarness h;
        FreeScreenAtEnd freeScreen;
        ASSERT_TRUE(h.Enter(GS_OPTIONS));
        ENGINE::AudioSystem& audio = h.Audio();
        audio.LoadSound(row.playing, true);
        audio.LoadSound(row.other, true);
        const int playing = audio.PlaySound(row.playing);
        const int other = audio.PlaySound(row.other);
        // Answers -1 when the channel is gone, a value no step expects, so a sound that stopped
        // early fails the test instead of passing as silent.
        auto volumeOf = [&](int id) {
            const ENGINE::ChannelRecord* record = audio.AudioMgr->FindChannel(id);
            return record ? record->channel.getVolume() : -1.0f;
        };
        for (int i = 0; i < row.downs; ++i) {
            h.Press(kDown);
            h.RunState(2);
        }

        // The volume starts at 1, so the first press wraps to 0 and five more climb back to 1. The
        // index is also the number of the picture: step 3 is 0.6 and VOL_3.
        const float steps[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
        for (int step = 0; step < 6; ++step) {
            // Even steps use Attack and odd ones Return, which shows that both keys change the
            // value and can be mixed.
            h.Press(step % 2 ? VK::Return : kAttack);
            h.RunState(1);
            EXPECT_EQ(h.SoundsIn(h.Frame()), std::vector<std::string>{"SFX_O_Beep"});
            // The key comes up in this frame; without it the next round's press would not be seen
            // as new.
            h.RunState(1);
            const float expected = steps[step];
            const GameSettings& settings = *GameSettings::GetInstance();
            const float value = row.category == ENGINE::SFX ? audio.m_sfxVolume : audio.m_musicVolume;
            EXPECT_EQ(value, expected) << step;
            EXPECT_EQ(row.category == ENGINE::SFX ? settings.m_sfxVolume : settings.m_musicVolume, expected) << step;
            EXPECT_EQ(TextureOf(FindEntityByTag(row.tag)), "VOL_" + std::to_string(step)) << step;
            EXPECT_EQ(volumeOf(playing), expected) << "the playing sound follows at once";
            EXPECT_EQ(volumeOf(other), 1.0f) << "the other category keeps its volume";
            // Checked at one step only: at 0.2 the volume differs both from silence and from the
            // full volume a sound would have by default.
            if (step == 1) {
                // A sound started later takes the new volume from the start.
                const int later = audio.PlaySound(row.playing);
                EXPECT_EQ(volumeOf(later), 0.2f);
            }
        }
    }
}

TEST_F(OptionsTest, FullScreenTogglesTheWindowBetweenFullAndEightyPercent)
{
    // The window width is a global shared by all tests, so it is put back at the end.
    const int savedWidth = ENGINE::WindowWidth;
    ENGINE::WindowWidth = 1920;
    ENGINE::GraphicManager& graphics = *h.Engine().m_graphicManager;
    ASSERT_TRUE(graphics.m_windowFullscreen);

    Tap(kAttack);
    // The Tap ran two frames and the beep belongs to the first of them.
    EXPECT_EQ(h.SoundsIn(h.Frame() - 1), std::vector<std::string>{"SFX_O_Beep"});
    EXPECT_FALSE(GameSettings::GetInstance()->m_fullscreen);
    EXPECT_FALSE(graphics.m_windowFullscreen);
    // Eighty percent of 1920 is 1536.
    EXPECT_EQ(graphics.ViewWidth(), 1536);
    EXPECT_EQ(TextureOf(Screen().m_fullScreenToggle), "NO_FS");

    Tap(VK::Return);
    EXPECT_TRUE(GameSettings::GetInstance()->m_fullscreen);
    EXPECT_TRUE(graphics.m_windowFullscreen);
    EXPECT_EQ(graphics.ViewWidth(), 1920);
    EXPECT_EQ(TextureOf(Screen().m_fullScreenToggle), "YES_FS");
    ENGINE::WindowWidth = savedWidth;
}

TEST_F(OptionsTest, TheBorderFollowsTheRowAndStopsAtBothEnds)
{
    // Three rows, 0 to 2. The first move tries to leave at the top and the fourth at the bottom:
    // the row and the border stay, but the sound plays all the same. Letter keys and arrows are
    // mixed, since both move the border.
    const struct {
        int vk;
        int row;
        float y;
    } moves[] = {{kUp, 0, -1.063f},  {kDown, 1, 0.53f}, {VK::Down, 2, 2.105f}, {kDown, 2, 2.105f},
                 {VK::Up, 1, 0.53f}, {kUp, 0, -1.063f}, {VK::Up, 0, -1.063f}};
    for (const auto& move : moves) {
        h.Press(move.vk);
        h.RunState(1);
        EXPECT_EQ(SoundsOfLastFrame(), std::vector<std::string>{"SFX_O_Tock"}) << "also where the row stays";
        EXPECT_EQ(Screen().m_row, move.row);
        EXPECT_EQ(PositionOf(Screen().m_greenBorder).Y, move.y);
        h.RunState(1);
    }
    // Down and Up are each taken on their own, even in one frame.
    h.Press(kDown);
    h.Press(kUp);
    h.RunState(1);
    EXPECT_EQ(SoundsOfLastFrame(), (std::vector<std::string>{"SFX_O_Tock", "SFX_O_Tock"}));
    EXPECT_EQ(Screen().m_row, 0);
}

TEST(OptionsLeaving, EscapeOrSpecialLeavesForTheMainMenuFromEitherSide)
{
    // The number of clicks is part of what is checked: Special on the settings side is answered
    // twice in one frame, the other ways out once.
    const struct {
        const char* what;
        bool controlsSide;
        int vk;
        std::vector<std::string> sounds;
    } cases[] = {
        {"Escape, settings", false, VK::Escape, {"SFX_O_Click"}},
        {"Escape, controls", true, VK::Escape, {"SFX_O_Click"}},
        {"Special, settings: both of its tests click", false, kSpecial, {"SFX_O_Click", "SFX_O_Click"}},
        {"Special, controls", true, kSpecial, {"SFX_O_Click"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::StateHarness h;
        FreeScreenAtEnd freeScreen;
        ASSERT_TRUE(h.Enter(GS_OPTIONS));
        if (c.controlsSide) {
            // The pause after the change of side has to run out first, so that the key under test
            // is not swallowed by it.
            h.Press(kRight);
            h.RunState(kKeyGap);
        }
        h.Press(c.vk);
        // A result of 1 out of 5 means the request came in the very frame of the key and ended the
        // run there, so Frame() is still the frame with the clicks.
        EXPECT_EQ(h.RunState(5), 1);
        EXPECT_EQ(h.SoundsIn(h.Frame()), c.sounds);
        EXPECT_EQ(h.RequestedState(), GS_MAINMENU);
        EXPECT_EQ(h.RequestedScene(), "MainMenu");
    }
}

TEST_F(OptionsTest, SpecialInTheConfirmPopupClosesItAndLeaves)
{
    ShowControls();
    // Attack gives seat 1 a device, Down goes to seat 2, Attack gives it one too: two seats are
    // enough for Return to open the confirm instead of the warning.
    for (int vk : {kAttack, kDown, kAttack}) Tap(vk, kKeyGap);
    Tap(VK::Return, 1);
    ASSERT_TRUE(Controls().m_confirmOpen);
    h.Press(kSpecial);
    EXPECT_EQ(h.RunState(5), 1);
    // The pop-up does not hold Special back: one press both closes it and requests the main menu.
    EXPECT_FALSE(Controls().m_confirmOpen);
    EXPECT_EQ(h.RequestedState(), GS_MAINMENU);
    EXPECT_EQ(SoundsOfLastFrame(), (std::vector<std::string>{"SFX_O_Click", "SFX_O_Click", "SFX_O_Tock"}));
}

TEST_F(OptionsTest, RightShowsTheSeatsWhereTheSettingsWere)
{
    h.Press(VK::Right);
    h.RunState(1);
    EXPECT_EQ(SoundsOfLastFrame(), std::vector<std::string>{"SFX_O_Tock"});
    EXPECT_FALSE(Screen().m_onSettings);
    // The height each seat's row takes when shown; the highlight starts on the first of them, at
    // -1.25.
    const float rowY[] = {-1.25f, -0.06f, 1.13f, 2.3f};
    for (unsigned seat = 0; seat < 4; ++seat) {
        const ENGINE::ECSTransform& row = *Controls().m_rows[seat]->GetTransform();
        EXPECT_EQ(row.GetPosY(), rowY[seat]) << seat;
        EXPECT_EQ(row.GetScaleX(), 3.1f);
        EXPECT_EQ(row.GetScaleY(), 1.1f);
    }
    EXPECT_EQ(Controls().m_overlays[0]->GetTransform()->GetScaleX(), 3.1f);
    const ENGINE::Entity* highlight = Controls().m_highlight;
    EXPECT_EQ(PositionOf(highlight).X, 0.0f);
    EXPECT_EQ(PositionOf(highlight).Y, -1.25f);
    EXPECT_EQ(highlight->GetGraphics()->GetLayerTypeNumber(), int(ENGINE::LayerType::DEFAULT));
    EXPECT_EQ(highlight->GetGraphics()->GetZIndex(), 0);
    EXPECT_EQ(Controls().m_highlightHome.Y, -1.25f);
    EXPECT_EQ(PositionOf(Controls().m_background).Y, 0.0f) << "laid out in the same frame";

    // The settings keys rest on this side: Attack sets a seat.
    h.RunState(kKeyGap - 1);
    Tap(kAttack);
    // On the settings side this Attack would have switched the window mode; the unchanged YES_FS
    // shows that only the seat took it.
    EXPECT_EQ(Controls().m_seatDevice[0], 1);
    EXPECT_EQ(TextureOf(Screen().m_fullScreenToggle), "YES_FS");
}

TEST_F(OptionsTest, AConfirmReassignsTheControlsAndStaysOnTheScreen)
{
    ShowControls();
    // Seats 1 and 2 get a device each, which the confirm turns into schemes 0 and 1; a seat left
    // empty becomes -1 and is not counted as a player.
    for (int vk : {kAttack, kDown, kAttack}) Tap(vk, kKeyGap);
    Tap(VK::Return, 1);
    EXPECT_EQ(SoundsOfLastFrame(), std::vector<std::string>{"SFX_O_Tock"}) << "the Return sound of the options";
    ASSERT_TRUE(Controls().m_confirmOpen);

    h.Press(kAttack);
    h.RunState(1);
    EXPECT_TRUE(SoundsOfLastFrame().empty()) << "the confirm itself is silent";
    // The schemes and the player count change in the confirm's own frame, while the pieces wait
    // for the next layout.
    EXPECT_EQ(Schemes(), (std::vector<int>{0, 1, -1, -1}));
    EXPECT_EQ(GameSettings::GetInstance()->m_playerCount, 2);
    EXPECT_FALSE(Controls().m_confirmOpen);
    EXPECT_FALSE(h.ChangeRequested());
    EXPECT_EQ(PositionOf(Controls().m_confirmPanel).Y, 20.0f) << "no layout in the confirm's frame";
    EXPECT_EQ(PositionOf(Controls().m_playersPicture).Y, 20.0f);
    for (ENGINE::Entity* token : Controls().m_tokens) EXPECT_EQ(PositionOf(token).Y, 20.0f);
    h.RunState(1);
    // The panel is parked at 20 and placed at 10 while seats are edited, so the two heights tell
    // whether the layout has run since the confirm.
    EXPECT_EQ(PositionOf(Controls().m_confirmPanel).Y, 10.0f) << "editing again";
    EXPECT_EQ(h.CurrentState(), GS_OPTIONS);
}

TEST_F(OptionsTest, LeftClearsTheSeatsShownAndKeepsTheControlsInForce)
{
    // Confirms two players first, so that there are controls in force which clearing the seats
    // could wrongly touch.
    ShowControls();
    for (int vk : {kAttack, kDown, kAttack}) Tap(vk, kKeyGap);
    Tap(VK::Return, 1);
    Tap(kAttack, kKeyGap);
    ASSERT_EQ(Schemes(), (std::vector<int>{0, 1, -1, -1}));
    // Moves off the first seat, as the reset of the seat number to 0 could not be seen otherwise.
    Tap(kDown, kKeyGap);  // seat 3

    h.Press(kLeft);
    h.RunState(1);
    EXPECT_TRUE(Screen().m_onSettings);
    const ControlSelectionScreen& controls = Controls();
    // Only the draft is emptied: devices, seat, carried device and timer go back to their start,
    // while the schemes and the player count checked below keep the confirmed values.
    EXPECT_EQ(controls.m_seatDevice, (SeatDevices{0, 0, 0, 0}));
    EXPECT_EQ(controls.m_seat, 0u);
    EXPECT_EQ(controls.m_carried, 0);
    EXPECT_EQ(controls.m_timer, 0.1f);
    for (ENGINE::Entity* row : controls.m_rows) EXPECT_EQ(PositionOf(row).Y, 20.0f);
    for (ENGINE::Entity* overlay : controls.m_overlays) EXPECT_EQ(PositionOf(overlay).Y, 20.0f);
    EXPECT_EQ(PositionOf(controls.m_background).Y, 20.0f);
    EXPECT_EQ(PositionOf(controls.m_highlight).Y, 20.0f);
    EXPECT_EQ(Schemes(), (std::vector<int>{0, 1, -1, -1}));
    EXPECT_EQ(GameSettings::GetInstance()->m_playerCount, 2);

    // Back on the seats, every row shows empty again.
    ShowControls();
    // The pictures of empty rows run from P1D to P4D, since seats count from 0 and pictures from
    // 1.
    for (unsigned seat = 0; seat < 4; ++seat)
        EXPECT_EQ(TextureOf(controls.m_rows[seat]), "P" + std::to_string(seat + 1) + "D");
}

TEST_F(OptionsTest, LeavingTheSeatsWithTheWarningOpenTakesTheWarningAlong)
{
    ShowControls();
    // No seat has a device yet, so Return opens the warning instead of the confirm.
    Tap(VK::Return, 1);
    ASSERT_TRUE(Controls().m_warningOpen);
    EXPECT_EQ(PositionOf(Controls().m_warning).Y, 0.0f);
    // A single frame is enough: closing the warning and moving it out of view belong to the change
    // of side itself.
    Tap(kLeft, 1);
    EXPECT_FALSE(Controls().m_warningOpen);
    EXPECT_EQ(PositionOf(Controls().m_warning).Y, 20.0f) << "nothing counts it down on the settings side";
}

TEST_F(OptionsTest, ABackButtonAnswersAHeldGOrEscape)
{
    // With player 1 on the arrows, G is no Special: only the button takes it.
    ENGINE::InputSystem::GetInstance()->GetControllerSystem()->PlayerSchemes()[0] = 1;
    ENGINE::Entity* plain = CreateEntityWith({ENGINE::ComponentType::TRANSFORM});
    plain->SetTag("ButtonMain");
    // Held for three frames, long enough to count as a hold, so a missing collider is the one
    // reason for no answer.
    h.Hold('G');
    h.RunState(3);
    EXPECT_FALSE(h.ChangeRequested()) << "a ButtonMain without a collider is no button";

    // The key must come up before the second part, or it would already count as held when the real
    // button appears.
    h.Release('G');
    h.RunState(1);
    ENGINE::Entity* button = CreateEntityWith({ENGINE::ComponentType::TRANSFORM, ENGINE::ComponentType::COLLIDER});
    button->SetTag("ButtonMain");
    h.Hold('G');
    h.RunState(1);
    EXPECT_FALSE(h.ChangeRequested()) << "the first frame of a key is a press, not a hold";
    // The second frame of the hold is the first one the button answers.
    EXPECT_EQ(h.RunState(5), 1);
    EXPECT_EQ(h.SoundsIn(h.Frame()), std::vector<std::string>{"SFX_O_Click"});
    EXPECT_EQ(h.RequestedState(), GS_MAINMENU);
}

// Loads the real scene without one of its pieces and runs both sides: every
// setting, the seats with a warning and a confirm, back, and out.
namespace {

// Expects the scene to be loaded already, so that a caller can change it before the state starts.
// It checks nothing itself; the callers look at the schemes and the requested state afterwards.
void RunBothSides(testsupport::StateHarness& h)
{
    StartOnLoadedScene(GS_OPTIONS);
    auto key = [&](int vk, int frames) { Tap(h, vk, frames); };
    // Sets the window, the effects volume and the music volume, one per row, then returns to the
    // top row.
    for (int vk : {kAttack, kDown, kAttack, kDown, kAttack, kUp, kUp}) key(vk, 2);
    key(kRight, kKeyGap);
    // Return with no seat filled opens the warning, and the long wait lets it count down before
    // keys go to the seats.
    key(VK::Return, 70);
    for (int vk : {kAttack, kDown, kAttack}) key(vk, kKeyGap);
    // From here to the Attack below is the confirm: one frame to open it, then the key that
    // accepts it.
    key(VK::Return, 1);
    key(kAttack, kKeyGap);
    key(kLeft, 2);
    key(VK::Escape, 1);
}

}  // namespace

TEST(OptionsRobustness, AScenePieceMissingIsSkipped)
{
    // These are entity names, not tags: the highlight is SeatHighlight here but carries the tag
    // Highlight.
    for (const char* missing : {"FullScreenToggle", "SFXBird", "BGMBird", "GreenBorder", "SeatHighlight", "P1", "P4",
                                "Overlay_01", "Overlay_02", "Cont_BG", "MinPWarning"}) {
        SCOPED_TRACE(missing);
        testsupport::StateHarness h;
        FreeScreenAtEnd freeScreen;
        ASSERT_TRUE(h.LoadScene("Assets\\Scene\\Options.json"));
        ENGINE::Entity* piece = FindEntityByName(missing);
        ASSERT_NE(piece, nullptr);
        // Deleted between loading and starting, so the screen never gets to see the piece, just as
        // if the scene did not have it.
        h.Entities().DeleteEntity(piece);
        RunBothSides(h);
        EXPECT_EQ(Schemes(), (std::vector<int>{0, 1, -1, -1}));
        EXPECT_EQ(h.RequestedState(), GS_MAINMENU);
        // Leaving has to cope with the gap as well, so both callbacks run here while the harness
        // of this round still exists.
        GAME::CurrentCallbacks.Free();
        GAME::CurrentCallbacks.Unload();
    }
}

TEST(OptionsRobustness, AFullEntityPoolLeavesTheConfirmPiecesOut)
{
    testsupport::StateHarness h;
    FreeScreenAtEnd freeScreen;
    ASSERT_TRUE(h.LoadScene("Assets\\Scene\\Options.json"));
    // CreateEntity gives null once the pool is full, which ends the loop and leaves no slot for
    // the pieces the screen makes itself. The confirm then has no panel to show, but its keys
    // still assign the controls.
    while (h.Entities().CreateEntity()) {}
    RunBothSides(h);
    EXPECT_EQ(CurrentOptionsScreen->m_controls->m_confirmPanel, nullptr);
    EXPECT_EQ(Schemes(), (std::vector<int>{0, 1, -1, -1}));
    EXPECT_EQ(h.RequestedState(), GS_MAINMENU);
}
