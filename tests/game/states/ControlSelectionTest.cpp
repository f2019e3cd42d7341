/*
 * Drives the control selection screen frame by frame through a test harness and checks what it
 * holds, shows, plays and requests. Most tests enter the state, close the how-to-play pop-up, feed
 * keys spaced by the screen's own pause, and then read the fields behind CurrentControlScreen,
 * where a device is 1 for a keyboard, -1 for a gamepad and 0 for none. A Return then leads either
 * to a warning that closes by itself or to the confirm pop-up, whose Attack hands the seats over
 * and requests the character selection. The robustness tests at the end load the scene themselves,
 * damage it or fill the entity pool, and run the same path again. Key timing matters throughout,
 * since a key sent inside a pause is dropped.
 */
#include "game/states/ControlSelection.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/CoreEngine.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/input/ControllerSystem.h"
#include "engine/input/ControlScheme.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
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

// The frame that closes the how-to-play or the confirm pop-up does not count
// the pause down: eight frames.
constexpr int kFirstKeyAfterPopup = 8;
// Frames to wait after Special closes the confirm pop-up before the next key counts. RunEveryMode
// uses it between that Special and the Return that opens the pop-up again.
constexpr int kKeyGapAfterConfirm = 8;

using FreeScreenAtEnd = FreeAtEnd<ControlSelectionFree>;

// Each test starts with the screen entered and the how-to-play pop-up still open, so a test that
// wants to work on the seats has to call StartEditing first.
class ControlSelectionTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs on a screen that was
    // not entered.
    void SetUp() override { ASSERT_TRUE(h.Enter(GS_CONTROLSELECTION)); }

    // Dereferences the global without a check. It is null once the state's Free has run, so fetch
    // whatever a test needs from the screen before calling Free.
    ControlSelectionScreen& Screen() { return *CurrentControlScreen; }

    // Attack closes the how-to-play pop-up; then the pause it leaves runs out.
    void StartEditing()
    {
        // A press takes effect in the next frame run, so one frame closes the pop-up and the next
        // eight use up the pause. A key sent right after this is the first one the seats read.
        h.Press(kAttack);
        h.RunState(1);
        h.RunState(kFirstKeyAfterPopup);
    }
    // One key, then the frames of the pause it starts.
    void Key(int vk)
    {
        // The first of the kKeyGap frames reads the key and the others are its pause, so calls to
        // Key can follow each other directly without losing one.
        h.Press(vk);
        h.RunState(kKeyGap);
    }
    void Keys(const std::vector<int>& keys)
    {
        for (int vk : keys) Key(vk);
    }
    // Seats 1 and 2 on the keyboard, seat 2 highlighted, the confirm pop-up open.
    void OpenConfirmWithTwoKeyboards()
    {
        // Attack gives seat 1 the keyboard, Down moves on, and the second Attack gives seat 2 the
        // keyboard. Return gets a single frame, so the caller sees the pop-up in the frame it
        // opened and can send its next key at once.
        StartEditing();
        Keys({kAttack, kDown, kAttack});
        h.Press(VK::Return);
        h.RunState(1);
    }

    testsupport::StateHarness h;
    // Declared after the harness and therefore destroyed before it, so the screen's cleanup runs
    // while the harness still exists. Swapping the two members would reverse that.
    FreeScreenAtEnd freeScreen;
};

}  // namespace

TEST_F(ControlSelectionTest, EntryOpensThePopupAndSeatsFourPlayersUntilConfirmed)
{
    // Four is the count while seats are being chosen. The number of taken seats replaces it when
    // the confirm pop-up is accepted.
    EXPECT_EQ(GameSettings::GetInstance()->m_playerCount, 4);
    ASSERT_TRUE(HowToPlayPopupOpen);
    ASSERT_NE(HowToPlayPopup, nullptr);
    EXPECT_EQ(TextureOf(HowToPlayPopup), "HowtoPlay_Game_AFContinue");
    EXPECT_EQ(PositionOf(HowToPlayPopup).Y, 0.0f);
    EXPECT_EQ(HowToPlayPopup->GetGraphics()->GetLayerTypeNumber(), int(ENGINE::LayerType::UI));

    ControlSelectionScreen& screen = Screen();
    for (unsigned seat = 0; seat < 4; ++seat) ASSERT_NE(screen.m_rows[seat], nullptr) << seat;
    ASSERT_NE(screen.m_highlight, nullptr);
    // This is the height of the first seat's row. The later rows follow at steps of 1.2, and a
    // larger Y lies lower on the screen.
    EXPECT_EQ(PositionOf(screen.m_highlight).Y, -1.25f);
    EXPECT_EQ(screen.m_highlightHome.Y, -1.25f);
    EXPECT_FLOAT_EQ(screen.m_highlight->GetGraphics()->GetRGB().Z, 0.65f);
    ASSERT_NE(screen.m_background, nullptr);
    EXPECT_EQ(screen.m_background->GetTransform()->GetScaleX(), 17.8f);
    ASSERT_NE(screen.m_warning, nullptr);
    EXPECT_EQ(screen.m_warning->GetGraphics()->GetZIndex(), 5);
    ASSERT_NE(screen.m_confirmPanel, nullptr);
    EXPECT_EQ(TextureOf(screen.m_confirmPanel), "Player_CONFIRM");
    EXPECT_EQ(TextureOf(screen.m_playersPicture), "PLAYERS");
}

TEST_F(ControlSelectionTest, ThePopupTakesEveryKeyUntilAttackOrReturnClosesIt)
{
    // Seat keys do nothing while it is open.
    for (int vk : {kDown, kUp}) {
        h.Press(vk);
        h.RunState(1);
    }
    // A held key is tried as well as taps, so neither a fresh press nor a key that stays down for
    // 20 frames may reach the seats behind the pop-up.
    h.Hold(kDown);
    h.RunState(20);
    h.Release(kDown);
    EXPECT_EQ(Screen().m_seat, 0u);
    EXPECT_EQ(Screen().m_seatDevice, (SeatDevices{0, 0, 0, 0}));

    // Pages: Right (or the arrow) shows the controls, Left the rules; each
    // press ticks, also where the page cannot turn.
    const struct {
        int vk;
        const char* page;
    } turns[] = {{kRight, "HowtoPlay_Controls_AFContinue"},    {VK::Right, "HowtoPlay_Controls_AFContinue"},
                 {kLeft, "HowtoPlay_Game_AFContinue"},         {VK::Left, "HowtoPlay_Game_AFContinue"},
                 {VK::Right, "HowtoPlay_Controls_AFContinue"}, {VK::Left, "HowtoPlay_Game_AFContinue"}};
    for (const auto& turn : turns) {
        h.Press(turn.vk);
        h.RunState(1);
        EXPECT_EQ(TextureOf(HowToPlayPopup), turn.page) << turn.vk;
        // Comparing with the whole list means exactly one tick in this frame and no other sound.
        // The second Right and the second Left of the table find their page already showing and
        // must still tick.
        EXPECT_EQ(h.SoundsIn(h.Frame()), std::vector<std::string>{"SFX_O_Tock"}) << turn.vk;
    }
    EXPECT_TRUE(HowToPlayPopupOpen);

    h.Press(VK::Return);
    h.RunState(1);
    EXPECT_FALSE(HowToPlayPopupOpen);
    EXPECT_EQ(PositionOf(HowToPlayPopup).Y, 15.0f);
    EXPECT_EQ(h.SoundsIn(h.Frame()), std::vector<std::string>{"SFX_O_Click"});
    // One Return must not act twice. If it also reached the seats in this frame, it would open the
    // warning, because seat 1 is still empty.
    EXPECT_FALSE(Screen().m_confirmOpen) << "the closing Return is not also the seats' Return";
    EXPECT_FALSE(Screen().m_warningOpen);
}

TEST_F(ControlSelectionTest, AttackClosesThePopupToo)
{
    h.Press(kAttack);
    h.RunState(1);
    EXPECT_FALSE(HowToPlayPopupOpen);
    EXPECT_EQ(Screen().m_carried, 0) << "the closing Attack sets no device";
}

// Each case from the start of editing, keys 0.1 s apart.
TEST(ControlSelectionEdit, KeySequencesSetTheSeats)
{
    // Attack steps the highlighted seat through 0, 1, -1 and back to 0. For example Attack, Down,
    // Attack, Attack, Up sets seat 1 to 1 and seat 2 to -1, then returns to seat 1, which gives
    // {1, -1, 0, 0}.
    const struct {
        const char* what;
        std::vector<int> keys;
        // At most two seats hold a keyboard. When a third one takes it, the next keyboard seat
        // after it, counting round from seat 4 to seat 1, falls back to 0. With seats 1 and 2 on
        // keyboards, seat 3 taking one looks at seat 4, then seat 1, and empties seat 1: {0, 1, 1,
        // 0}.
        SeatDevices devices;
        // Counts from 0, while the case names count seats from 1, so 3 here means seat 4. Moving
        // past either end leaves it unchanged.
        unsigned seat;
        // In every case this equals the device of the highlighted seat. A move to another seat
        // must therefore load that seat's device, or the next Attack would step on from the wrong
        // value.
        int carried;
        const char* warning;  // the warning's picture when it opens, or null: no warning
        // Confirming needs seats 1 and 2 taken and no empty seat before a taken one. {1, -1, 0, 0}
        // opens the pop-up, while {1, -1, 0, 1} gives the second warning because seat 3 is the
        // gap.
        bool confirm;
    } cases[] = {
        {"Attack gives the keyboard", {kAttack}, {1, 0, 0, 0}, 0, 1, nullptr, false},
        {"then a gamepad", {kAttack, kAttack}, {-1, 0, 0, 0}, 0, -1, nullptr, false},
        {"then none again", {kAttack, kAttack, kAttack}, {0, 0, 0, 0}, 0, 0, nullptr, false},
        {"Down carries on to the next seat's device",
         {kAttack, kDown, kAttack, kAttack, kUp},
         {1, -1, 0, 0},
         0,
         1,
         nullptr,
         false},
        {"Up on seat 1 stays", {kUp, kUp}, {0, 0, 0, 0}, 0, 0, nullptr, false},
        {"Down on seat 4 stays", {kDown, kDown, kDown, kDown, kDown}, {0, 0, 0, 0}, 3, 0, nullptr, false},
        {"Return with seat 1 empty warns", {VK::Return}, {0, 0, 0, 0}, 0, 0, "Popup_Notice", false},
        {"Return with seat 2 empty warns", {kAttack, VK::Return}, {1, 0, 0, 0}, 0, 1, "Popup_Notice", false},
        {"seats 1, 2 and 4 warn of the gap",
         {kAttack, kDown, kAttack, kAttack, kDown, kDown, kAttack, VK::Return},
         {1, -1, 0, 1},
         3,
         1,
         "Popup_Notice_2",
         false},
        {"a third keyboard empties the next keyboard seat, here before it",
         {kAttack, kDown, kAttack, kDown, kAttack},
         {0, 1, 1, 0},
         2,
         1,
         nullptr,
         false},
        {"and here after it",
         {kDown, kDown, kAttack, kDown, kAttack, kUp, kUp, kAttack},
         {0, 1, 0, 1},
         1,
         1,
         nullptr,
         false},
        {"seats 1 and 2 taken confirm",
         {kAttack, kDown, kAttack, kAttack, VK::Return},
         {1, -1, 0, 0},
         1,
         -1,
         nullptr,
         true},
        {"four seats confirm",
         {kAttack, kAttack, kDown, kAttack, kAttack, kDown, kAttack, kDown, kAttack, VK::Return},
         {-1, -1, 1, 1},
         3,
         1,
         nullptr,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness and screen for each case, so no device, pause or open pop-up carries over
        // from the case before.
        testsupport::StateHarness h;
        FreeScreenAtEnd freeScreen;
        ASSERT_TRUE(h.Enter(GS_CONTROLSELECTION));
        h.Press(kAttack);
        h.RunState(1 + kFirstKeyAfterPopup);
        for (int vk : c.keys) {
            h.Press(vk);
            // Return comes last in its sequences and gets one frame, so the warning or the confirm
            // pop-up is checked in the frame it opens, before the warning's time can run out.
            h.RunState(vk == VK::Return ? 1 : kKeyGap);
        }
        const ControlSelectionScreen& screen = *CurrentControlScreen;
        EXPECT_EQ(screen.m_seatDevice, c.devices);
        EXPECT_EQ(screen.m_seat, c.seat);
        EXPECT_EQ(screen.m_carried, c.carried);
        EXPECT_EQ(screen.m_warningOpen, c.warning != nullptr);
        if (c.warning) {
            EXPECT_EQ(TextureOf(screen.m_warning), c.warning);
            EXPECT_EQ(PositionOf(screen.m_warning).Y, 0.0f);
        }
        EXPECT_EQ(screen.m_confirmOpen, c.confirm);
        // Opening the confirm pop-up is not yet a change of state. The request comes with the
        // Attack that accepts it.
        EXPECT_FALSE(h.ChangeRequested());
    }
}

TEST_F(ControlSelectionTest, KeysWithinTheMeasuredPauseAreIgnored)
{
    StartEditing();
    h.Press(kAttack);
    // These frames read the first Attack and run all but the last frame of its pause. The second
    // Attack then falls in frame kKeyGap, the last one that ignores keys.
    h.RunState(kKeyGap - 1);
    h.Press(kAttack);  // in the pause's last frame
    h.RunState(1);
    EXPECT_EQ(Screen().m_carried, 1);
    // Shows that the ignored press is dropped and not saved up. Had it been taken late, the device
    // would be -1 after this frame and the next Attack would leave it at 0 instead of -1.
    h.RunState(1);
    h.Press(kAttack);  // after it
    h.RunState(1);
    EXPECT_EQ(Screen().m_carried, -1);

    // Up on seat 1 and Down on seat 4 move nowhere and still pause.
    h.RunState(kKeyGap);
    // The highlight goes through seats 1, 2, 3, 4 and stays on 4. Each pass ends exactly when the
    // pause does, so the next key of the list is read at once.
    for (int vk : {kUp, kDown, kDown, kDown, kDown}) {
        h.Press(vk);
        h.RunState(kKeyGap - 1);
        const unsigned seat = Screen().m_seat;
        h.Press(kAttack);
        h.RunState(1);
        EXPECT_EQ(Screen().m_seat, seat);
        // Seat 1 still has the gamepad it got above and the other seats were never given a device.
        // An Attack that got through would change either value.
        EXPECT_EQ(Screen().m_seatDevice[seat], seat == 0 ? -1 : 0) << "Attack fell in the pause";
    }
}

TEST_F(ControlSelectionTest, TheWarningStaysOneSecondOfMeasuredTime)
{
    StartEditing();
    h.Press(VK::Return);
    h.RunState(1);
    EXPECT_EQ(h.SoundsIn(h.Frame()), std::vector<std::string>{"SFX_O_Click"});
    ASSERT_TRUE(Screen().m_warningOpen);
    // The frame the warning opened in, used as the zero point for the 60 frame count below.
    const int opened = h.Frame();

    // Keys are not taken while it shows.
    h.Press(kAttack);
    h.RunState(1);
    EXPECT_EQ(Screen().m_carried, 0);

    while (Screen().m_warningOpen && h.Frame() - opened < 120) h.RunState(1);
    // At 60 frames a second the warning shows in the opening frame and the 59 after it, and is
    // gone in the 60th. The limit of 120 in the loop keeps the test from hanging if the warning
    // never closes.
    EXPECT_EQ(h.Frame() - opened, 60) << "open in the frames of 1.0 s, closed in the next";
    EXPECT_EQ(PositionOf(Screen().m_warning).Y, 20.0f);
    // Unlike the pop-ups, the closing warning leaves no pause, so this Attack is read in the very
    // next frame.
    h.Press(kAttack);
    h.RunState(1);
    EXPECT_EQ(Screen().m_carried, 1) << "keys again right after";
}

TEST_F(ControlSelectionTest, RowsShowTheirDeviceAndTheOverlaysCoverTheFullKeyboard)
{
    StartEditing();
    ControlSelectionScreen& screen = Screen();
    Key(kAttack);
    EXPECT_EQ(TextureOf(screen.m_rows[0]), "P1K");
    // A row's side tells its device: right at 4.33 for the keyboard, left at -4.33 for a gamepad.
    EXPECT_FLOAT_EQ(PositionOf(screen.m_rows[0]).X, 4.33f);
    EXPECT_EQ(PositionOf(screen.m_overlays[0]).Y, 10.0f) << "one keyboard seat: no overlay";
    Key(kAttack);
    EXPECT_EQ(TextureOf(screen.m_rows[0]), "P1C");
    EXPECT_FLOAT_EQ(PositionOf(screen.m_rows[0]).X, -4.33f);
    EXPECT_EQ(TextureOf(screen.m_tokens[0]), "ContToken");

    // Seat 1 is on a gamepad here, so the first Attack empties it and the second gives it the
    // keyboard again before Down moves on.
    Keys({kAttack, kAttack, kDown, kAttack});  // seat 1 keyboard, seat 2 keyboard
    EXPECT_EQ(TextureOf(screen.m_rows[1]), "P2K");
    EXPECT_FLOAT_EQ(PositionOf(screen.m_highlight).Y, -1.25f + 1.2f);
    for (int overlay = 0; overlay < 2; ++overlay) {
        EXPECT_FLOAT_EQ(PositionOf(screen.m_overlays[overlay]).X, 4.33f);
        // With both keyboards taken, the two overlays cover the keyboard side of the rows that
        // have none, here rows 3 and 4. With fewer than two they stay parked at Y 10.
        EXPECT_EQ(PositionOf(screen.m_overlays[overlay]).Y, PositionOf(screen.m_rows[2 + overlay]).Y);
    }
    Keys({kDown, kDown});
    // Seat 4 has index 3, so the highlight sits three row steps of 1.2 below the first row, at
    // 2.35.
    EXPECT_FLOAT_EQ(PositionOf(screen.m_highlight).Y, -1.25f + 3.6f);
    EXPECT_FLOAT_EQ(PositionOf(screen.m_rows[3]).X, 0.0f) << "the highlighted empty row sits in the middle";
    // An empty row without the highlight sits a hair left of the middle, which tells it apart from
    // the highlighted one at exactly 0.
    EXPECT_FLOAT_EQ(PositionOf(screen.m_rows[2]).X, -0.01f);
    EXPECT_EQ(PositionOf(screen.m_background).Y, 0.0f);
}

TEST_F(ControlSelectionTest, ConfirmingTwoKeyboardsGoesToTheCharacterSelection)
{
    OpenConfirmWithTwoKeyboards();
    ASSERT_TRUE(Screen().m_confirmOpen);
    h.Press(kAttack);
    // RunState returns the number of frames it ran and stops at a requested change. A result of 1
    // out of 5 means the first frame took the Attack and made the request.
    EXPECT_EQ(h.RunState(5), 1);
    EXPECT_EQ(h.SoundsIn(h.Frame()), std::vector<std::string>{"SFX_O_Click"});
    // Keyboard seats get layouts 0 and 1 in seat order, and an unused seat gets -1.
    EXPECT_EQ(Schemes(), (std::vector<int>{0, 1, -1, -1}));
    EXPECT_EQ(GameSettings::GetInstance()->m_playerCount, 2);
    EXPECT_EQ(h.RequestedState(), GS_CHARACTERSELECTION);
    EXPECT_EQ(h.RequestedScene(), "CharacterSelection");
}

TEST_F(ControlSelectionTest, ConfirmPopupShowsATokenPerSeatAndHandsThemOver)
{
    StartEditing();
    // Seat 3 takes its gamepad first, so no seat passes a third keyboard.
    Keys({kDown, kDown, kAttack, kAttack, kUp, kUp, kAttack, kDown, kAttack});
    ASSERT_EQ(Screen().m_seatDevice, (SeatDevices{1, 1, -1, 0}));
    h.Press(VK::Return);
    h.RunState(1);
    ASSERT_TRUE(Screen().m_confirmOpen);

    const ControlSelectionScreen& screen = Screen();
    // Tokens fill two columns from the left, so the third one starts a second line at Y 0.91.
    // Keyboard seats show their own player token, while a gamepad seat shows the shared ContToken.
    const struct {
        const char* token;
        float x, y;
    } expected[] = {{"P1Token", -2.64f, -2.04f}, {"P2Token", 2.62f, -2.04f}, {"ContToken", -2.64f, 0.91f}};
    // Repeated over several frames because the pieces must keep their picture and place while the
    // pop-up stays open, not just in the frame it opens.
    for (int frame = 0; frame < 3; ++frame) {
        for (int seat = 0; seat < 3; ++seat) {
            EXPECT_EQ(TextureOf(screen.m_tokens[seat]), expected[seat].token) << seat << " in frame " << frame;
            EXPECT_EQ(PositionOf(screen.m_tokens[seat]).X, expected[seat].x);
            EXPECT_EQ(PositionOf(screen.m_tokens[seat]).Y, expected[seat].y);
        }
        EXPECT_EQ(PositionOf(screen.m_tokens[3]).Y, 10.0f) << "the empty seat shows no token";
        h.RunState(1);
    }
    EXPECT_EQ(PositionOf(screen.m_confirmPanel).Y, 0.0f);
    EXPECT_EQ(PositionOf(screen.m_playersPicture).Y, -1.95f);

    h.Press(kAttack);
    h.RunState(1);
    // A gamepad seat gets scheme 2 whatever its position, and its pad number comes from a separate
    // count that starts at 0. Seat 3 is the first gamepad seat, so it gets pad 0.
    EXPECT_EQ(Schemes(), (std::vector<int>{0, 1, 2, -1}));
    EXPECT_EQ(Pads(), (std::vector<int>{-1, -1, 0, -1}));
    EXPECT_EQ(GameSettings::GetInstance()->m_playerCount, 3);
    EXPECT_EQ(h.RequestedState(), GS_CHARACTERSELECTION);
}

TEST_F(ControlSelectionTest, SpecialClosesTheConfirmAndMovesOneSeatUp)
{
    OpenConfirmWithTwoKeyboards();
    h.Press(kSpecial);
    h.RunState(1);
    const ControlSelectionScreen& screen = Screen();
    EXPECT_FALSE(screen.m_confirmOpen);
    // Both sounds fall in one frame: the click of the closing pop-up and the tick of the move from
    // seat 2 to seat 1.
    EXPECT_EQ(h.SoundsIn(h.Frame()), (std::vector<std::string>{"SFX_O_Click", "SFX_O_Tock"}));
    EXPECT_EQ(screen.m_seat, 0u);
    EXPECT_EQ(screen.m_carried, 1);
    EXPECT_EQ(PositionOf(screen.m_confirmPanel).Y, 10.0f);
    // The seat number changes in the frame of the key, but the highlight's position is checked one
    // frame later.
    h.RunState(1);
    EXPECT_EQ(PositionOf(screen.m_highlight).Y, -1.25f);
    EXPECT_FALSE(h.ChangeRequested()) << "no key leaves the control selection";
}

// A pad's B presses player 1's Special in the menus, so it goes back too.
TEST_F(ControlSelectionTest, SpecialOrEscapeOnTheSeatsGoesBackToTheMainMenu)
{
    for (const int key : {kSpecial, int(VK::Escape)}) {
        SCOPED_TRACE(key);
        // Entering again in each pass gives the second key a fresh screen with its pop-up open,
        // not the one the first key has just left.
        ASSERT_TRUE(h.Enter(GS_CONTROLSELECTION));
        h.Press(key);
        h.RunState(3);
        EXPECT_FALSE(h.ChangeRequested()) << "the how-to-play pop-up has no way back";
        StartEditing();
        Keys({kAttack, kDown});
        h.Press(key);
        EXPECT_EQ(h.RunState(5), 1);
        EXPECT_EQ(h.SoundsIn(h.Frame()), std::vector<std::string>{"SFX_O_Click"});
        EXPECT_EQ(h.RequestedState(), GS_MAINMENU);
        EXPECT_EQ(h.RequestedScene(), "MainMenu");
        // Going back must not touch the shared settings: the choice stays in the screen and the
        // player count keeps its value of 4.
        EXPECT_EQ(Screen().m_seatDevice, (SeatDevices{1, 0, 0, 0})) << "nothing handed over";
        EXPECT_EQ(GameSettings::GetInstance()->m_playerCount, 4);
    }
}

TEST_F(ControlSelectionTest, EscapeInTheConfirmPopupStaysOnTheScreen)
{
    OpenConfirmWithTwoKeyboards();
    // Escape leaves from the seats, but here it neither closes the pop-up nor requests a change.
    // Special is the key that goes back from this pop-up.
    h.Press(VK::Escape);
    h.RunState(3);
    EXPECT_TRUE(Screen().m_confirmOpen);
    EXPECT_FALSE(h.ChangeRequested());
}

TEST_F(ControlSelectionTest, FreeDeletesTheScreensPiecesAndUnloadKeepsGoing)
{
    OpenConfirmWithTwoKeyboards();
    h.Press(kAttack);
    h.RunState(1);
    // The pointers are gathered before Free because the screen itself is gone afterwards. Reading
    // IsActive later relies on deleted entities keeping their memory in the pool and merely
    // turning inactive.
    std::vector<ENGINE::Entity*> owned = {Screen().m_confirmPanel, Screen().m_playersPicture, Screen().m_rows[0]};
    for (ENGINE::Entity* token : Screen().m_tokens) owned.push_back(token);
    GAME::CurrentCallbacks.Free();
    EXPECT_EQ(CurrentControlScreen, nullptr);
    EXPECT_EQ(HowToPlayPopup, nullptr);
    for (const ENGINE::Entity* entity : owned) EXPECT_FALSE(entity->IsActive());
    // Unload runs after the screen pointer has become null, so it must not depend on the screen.
    GAME::CurrentCallbacks.Unload();
}

TEST_F(ControlSelectionTest, PlayerOneWithoutALayoutReadsNoKeysAndSaysSo)
{
    StartEditing();
    // Removed after StartEditing, since the Attack that closes the pop-up is itself read through
    // player 1's layout.
    ENGINE::InputSystem::GetInstance()->GetControllerSystem()->PlayerSchemes()[0] = -1;
    for (int vk : {kAttack, kDown, kUp}) {
        h.Press(vk);
        h.RunState(1);
    }
    EXPECT_EQ(Screen().m_seatDevice, (SeatDevices{0, 0, 0, 0}));
    EXPECT_EQ(Screen().m_seat, 0u);
    // Three frames run without a layout and each has to log the failed read. The check is a lower
    // bound, so further reads in the same frame do not break it.
    EXPECT_GE(h.LogCount("CONT_SYS::_BASICATTACK_BAD_CONFIG_VALUE"), 3);
    EXPECT_GE(h.LogCount("CONT_SYS::_DOWN_BAD_CONFIG_VALUE"), 3);
    h.Press(VK::Return);  // read directly, whatever the layout
    h.RunState(1);
    EXPECT_TRUE(Screen().m_warningOpen);
}

TEST_F(ControlSelectionTest, TheSceneLoadsWithEveryPictureFound)
{
    // (The screen's own pop-up pieces, unnamed, get their pictures as they show.)
    for (const ENGINE::Entity& e : h.Entities().GetEntities())
        if (e.IsActive() && e.GetGraphics() && e.GetName() != "New Entity") {
            EXPECT_NE(e.GetGraphics()->GetTexture(), nullptr) << e.GetName() << ": " << e.GetGraphics()->GetTexName();
        }
    for (const char* name : {"P1", "P2", "P3", "P4", "Overlay_01", "Overlay_02", "Cont_BG", "MinPWarning"})
        EXPECT_NE(FindEntityByName(name), nullptr) << name;
    EXPECT_EQ(FindEntitiesByTag("Highlight").size(), 1u);
    for (int n = 0; n < 4; ++n)
        EXPECT_NEAR(PositionOf(FindEntityByName("P" + std::to_string(n + 1))).Y, -1.25f + 1.2f * float(n), 1e-5f) << n;
}

// Loads the real scene without one of its pieces and runs the screen through
// the pop-up, a warning, the confirm pop-up and back, and the confirm.
namespace {

// Expects the scene to be loaded already, so a caller can remove pieces or use up the entities
// before the state starts. With the pop-up in place, the seats end as keyboard, gamepad, keyboard
// and none.
void RunEveryMode(testsupport::StateHarness& h)
{
    StartOnLoadedScene(GS_CONTROLSELECTION);
    auto key = [&](int vk, int frames) { Tap(h, vk, frames); };
    key(kRight, 1);
    key(kAttack, 1 + kFirstKeyAfterPopup);
    // Seat 1 is still empty, so this opens the warning. 70 frames cover the 60 it shows, and the
    // keys that follow are read again.
    key(VK::Return, 70);
    for (int vk : {kAttack, kDown, kAttack, kAttack, kDown, kAttack, kUp}) key(vk, kKeyGap);
    key(VK::Return, 1);
    key(kSpecial, kKeyGapAfterConfirm);
    key(VK::Return, 1);
    key(kAttack, 1);
}

}  // namespace

TEST(ControlSelectionRobustness, AScenePieceMissingIsSkipped)
{
    for (const char* missing :
         {"P1", "P2", "P3", "P4", "Overlay_01", "Overlay_02", "Cont_BG", "MinPWarning", "SeatHighlight"}) {
        SCOPED_TRACE(missing);
        testsupport::StateHarness h;
        FreeScreenAtEnd freeScreen;
        ASSERT_TRUE(h.LoadScene("Assets\\Scene\\ControlSelection.json"));
        ENGINE::Entity* piece = FindEntityByName(missing);
        ASSERT_NE(piece, nullptr);
        // Deleted before the state starts, so its set-up has to cope with not finding the piece
        // and every later frame with not having it.
        h.Entities().DeleteEntity(piece);
        RunEveryMode(h);
        EXPECT_EQ(h.RequestedState(), GS_CHARACTERSELECTION);
        // The same result is expected whichever piece is gone: the pieces show the choice but do
        // not decide it. Seat 2 is the gamepad, so seat 3 is the second keyboard and gets layout
        // 1.
        EXPECT_EQ(Schemes(), (std::vector<int>{0, 2, 1, -1}));
        GAME::CurrentCallbacks.Free();
        GAME::CurrentCallbacks.Unload();
    }
}

TEST(ControlSelectionRobustness, AFullEntityPoolLeavesThePopupAndTokensOut)
{
    testsupport::StateHarness h;
    FreeScreenAtEnd freeScreen;
    ASSERT_TRUE(h.LoadScene("Assets\\Scene\\ControlSelection.json"));
    // CreateEntity returns null once the pool is full, which ends the loop. The scene is loaded
    // first, so its own pieces are there and the ones the screen makes for itself are not.
    while (h.Entities().CreateEntity()) {}
    RunEveryMode(h);
    EXPECT_EQ(HowToPlayPopup, nullptr);
    EXPECT_EQ(h.RequestedState(), GS_CHARACTERSELECTION);
    GAME::CurrentCallbacks.Free();
}
