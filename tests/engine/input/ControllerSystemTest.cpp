/*
 * Drives one virtual controller through event pump, clock and input update, and checks the key
 * codes, stick values, rumble strengths and log lines that come out. A test sets the pad's state,
 * calls Frame, and only then reads results, because pad state reaches the key table during the
 * update. The fixture rebuilds the input and time singletons around each test, so modes, pad
 * assignments and remaining rumble do not carry over. Tests choose who holds the pad by writing
 * the controller's player map directly.
 */
#include "engine/core/EngineLog.h"
#include "engine/core/EngineTime.h"
#include "engine/input/ControllerSystem.h"
#include "engine/input/InputSystem.h"
#include "platform/Events.h"
#include "platform/Keyboard.h"
#include "support/InputDriver.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ENGINE;
using testsupport::VirtualPad;

namespace {

// The clock counts nanoseconds, so 50 * ms is a frame of 0.05 s in the rumble arithmetic below.
constexpr std::int64_t ms = 1'000'000;

// One real (virtual) pad in slot 0, frames of a chosen length on a hand-set clock.
class Pad : public ::testing::Test {
protected:
    // The order matters: events and keyboard are emptied before the new input system exists, and
    // the hand-set clock is installed before Start, so no real time enters a measured frame. The
    // pad is attached last and its arrival pumped, ready for the first Frame.
    void SetUp() override
    {
        ASSERT_TRUE(platform::InitEvents());
        platform::PumpEvents();
        platform::ClearKeyboard();
        InputSystem::DestroyInstance();
        input = InputSystem::GetInstance();
        controller = input->GetControllerSystem();
        controller->Init();
        // Set by hand because Init ends map selection but leaves match mode as it finds it.
        controller->SetMode(PadMode::Menu);
        EngineTime::DestroyInstance();
        EngineTime::GetInstance()->SetClock(clock);
        EngineTime::GetInstance()->Start();
        EngineTime::GetInstance()->TickFrame();
        pad = std::make_unique<VirtualPad>();
        ASSERT_TRUE(pad->Attached()) << SDL_GetError();
        platform::PumpEvents();
        // Cleared at the very end, so a test that expects an empty log sees only messages from its
        // own steps.
        EngineLog.clear();
    }
    // The rumble strength sits in the platform layer and outlives the input system, so it is
    // zeroed separately. EngineTime goes before the fixture's members do, since it runs on the
    // clock they contain.
    void TearDown() override
    {
        pad.reset();
        platform::SetPadRumble(0, 0, 0);
        InputSystem::DestroyInstance();
        EngineTime::DestroyInstance();
        EngineLog.clear();
    }

    // One engine frame whose work took `work`; frames under 1/60 s are waited out.
    void Frame(std::int64_t work = 1 * ms)
    {
        // Time moves first so the tick measures this frame's work, and the pump precedes Update so
        // that changes a test made to the pad are visible in the same frame.
        clock.Advance(work);
        EngineTime::GetInstance()->TickFrame();
        platform::PumpEvents();
        input->Update();
    }

    // Player p holds pad 0 (and no one else holds a pad); players keep scheme p.
    void GivePadTo(int player)
    {
        // -1 means that the player has no pad. Schemes are left alone, so after Init player 2 with
        // pad 0 still presses the keys of scheme 2.
        for (int p = 0; p < 4; ++p) controller->PlayerPads()[p] = -1;
        controller->PlayerPads()[player] = 0;
    }

    // The keys the pads pressed this frame (the keyboard is idle in these tests).
    std::vector<int> PressedKeys() const
    {
        std::vector<int> keys;
        // Keys are collected in ascending code order, so expected lists must be sorted the same
        // way: {'V', 'Z'}, not {'Z', 'V'}. Each pressed entry must be exactly 0x81, which includes
        // the 0x80 bit that marks a key as down.
        for (int k = 0; k < 256; ++k)
            if (input->CurrentKeys()[k]) {
                EXPECT_EQ(input->CurrentKeys()[k], 0x81) << "key " << k;
                keys.push_back(k);
            }
        return keys;
    }

    testsupport::ManualClock clock;
    InputSystem* input = nullptr;
    ControllerSystem* controller = nullptr;
    std::unique_ptr<VirtualPad> pad;
};

using Keys = std::vector<int>;

}  // namespace

TEST_F(Pad, StickDeadZoneAndScaling)
{
    const struct {
        Sint16 x, y;
        float sx, sy;
        bool zeroed;
    } cases[] = {
        {5000, 9000, 0.1526f, 0.2747f, false},  // y outside the dead zone: neither axis zeroed
        {5000, 5000, 0.0f, 0.0f, true},        {-7848, 7848, 0.0f, 0.0f, true},     {7849, 0, 0.2395f, 0.0f, false},
        {0, -7849, 0.0f, -0.2395f, false},     {32767, -32767, 1.0f, -1.0f, false},
    };
    for (const auto& c : cases) {
        pad->SetLeftStick(c.x, c.y);
        Frame();
        const PadStick stick = controller->GetStick(0);
        EXPECT_NEAR(stick.X, c.sx, 1e-4) << c.x << "," << c.y;
        EXPECT_NEAR(stick.Y, c.sy, 1e-4) << c.x << "," << c.y;
        // The stored pad state is zeroed too, not just the scaled stick, so readers of the raw
        // values see the same dead zone.
        EXPECT_EQ(controller->GetPadState(0).sThumbLX, c.zeroed ? 0 : c.x);
        EXPECT_EQ(controller->GetPadState(0).sThumbLY, c.zeroed ? 0 : c.y);
        // Rows with both axes under 0.4 must not press a direction in a menu. The full-deflection
        // row is left out, as it does press keys.
        if (std::abs(c.sx) < 0.4f && std::abs(c.sy) < 0.4f) {
            EXPECT_EQ(PressedKeys(), Keys{}) << c.x << "," << c.y;
        }
    }
}

// Player index 3 turns at 0.35 but not at 0.29, while the others ignore 0.35 and react at 0.41 or
// 0.45. Even 0.29 is about 9502 raw, beyond the dead zone, so the empty rows test the turning
// threshold and not the zeroing.
TEST_F(Pad, InAMatchPlayerFourTurnsAtAShallowerStick)
{
    controller->SetMode(PadMode::Match);
    const struct {
        int player;
        float x;
        Keys keys;
    } cases[] = {
        {3, 0.35f, {0x66}},  {0, 0.35f, {}},  {1, 0.35f, {}},     {0, 0.41f, {'D'}},
        {3, -0.35f, {0x64}}, {2, -0.35f, {}}, {2, -0.45f, {'C'}}, {3, 0.29f, {}},
    };
    for (const auto& c : cases) {
        GivePadTo(c.player);
        pad->SetLeftStick(Sint16(c.x * 32767), 0);
        Frame();
        EXPECT_EQ(PressedKeys(), c.keys) << "player " << c.player << " x " << c.x;
    }
}

TEST_F(Pad, ButtonsAndSticksPressThePlayersKeysByMode)
{
    using B = SDL_GameControllerButton;
    // B already names the enum type, hence Bb for the button. None marks rows that move only the
    // stick.
    constexpr B A = SDL_CONTROLLER_BUTTON_A, Bb = SDL_CONTROLLER_BUTTON_B, X = SDL_CONTROLLER_BUTTON_X,
                Y = SDL_CONTROLLER_BUTTON_Y, Start = SDL_CONTROLLER_BUTTON_START, None = SDL_CONTROLLER_BUTTON_INVALID;
    // The expected codes are those of the player's own scheme, so the same button gives different
    // keys per player: A in a menu is 'F' for player 0 and 0xBF for player 1. START ignores the
    // scheme. In map selection seat 0 gets only 'D' from a diagonal stick, while seat 3 gets both
    // directions.
    const struct {
        PadMode mode;
        int player;
        B button;
        Sint16 x, y;
        Keys keys;
    } cases[] = {
        // Match: A jumps (Up), B attacks, Y special, X extra, START pauses.
        {PadMode::Match, 0, A, 0, 0, {'W'}},
        {PadMode::Match, 0, Bb, 0, 0, {'F'}},
        {PadMode::Match, 0, Y, 0, 0, {'G'}},
        {PadMode::Match, 0, X, 0, 0, {'E'}},
        {PadMode::Match, 0, Start, 0, 0, {0x1B}},
        {PadMode::Match, 3, A, 0, 0, {0x68}},
        {PadMode::Match, 1, Start, 0, 0, {0x1B}},
        {PadMode::Match, 0, None, 0, 20000, {}},  // no up or down on the stick in a match
        // Menus: the stick moves, A chooses, B goes back, START is Return.
        {PadMode::Menu, 0, A, 0, 0, {'F'}},
        {PadMode::Menu, 0, Bb, 0, 0, {'G'}},
        {PadMode::Menu, 0, X, 0, 0, {'E'}},
        {PadMode::Menu, 0, Y, 0, 0, {}},
        {PadMode::Menu, 0, Start, 0, 0, {0x0D}},
        {PadMode::Menu, 1, A, 0, 0, {0xBF}},
        {PadMode::Menu, 0, None, 0, 20000, {'W'}},
        {PadMode::Menu, 0, None, 0, -20000, {'S'}},
        {PadMode::Menu, 2, None, 20000, 20000, {'V', 'Z'}},
        {PadMode::Menu, 3, None, -20000, -20000, {0x64, 0x65}},
        // Map selection: each seat its own mapping.
        {PadMode::MapSelection, 0, A, 0, 0, {'W'}},
        {PadMode::MapSelection, 0, X, 0, 0, {'S'}},
        {PadMode::MapSelection, 0, Bb, 0, 0, {'F'}},
        {PadMode::MapSelection, 0, Start, 0, 0, {}},
        {PadMode::MapSelection, 0, None, 20000, 20000, {'D'}},
        {PadMode::MapSelection, 1, Bb, 0, 0, {0xBF}},
        {PadMode::MapSelection, 1, A, 0, 0, {0xBE}},
        {PadMode::MapSelection, 1, X, 0, 0, {0xA3}},
        {PadMode::MapSelection, 1, Start, 0, 0, {0x0D}},
        {PadMode::MapSelection, 2, A, 0, 0, {'N'}},
        {PadMode::MapSelection, 2, X, 0, 0, {}},
        {PadMode::MapSelection, 2, Start, 0, 0, {0x0D}},
        {PadMode::MapSelection, 3, Bb, 0, 0, {0x67}},
        {PadMode::MapSelection, 3, None, 0, 20000, {0x68}},
        {PadMode::MapSelection, 3, None, -20000, -20000, {0x64, 0x65}},
    };
    for (const auto& c : cases) {
        controller->SetMode(c.mode);
        GivePadTo(c.player);
        // The pad stays attached through the whole table, so the previous row's button must be let
        // go or it would add its key to this row.
        pad->Release();
        if (c.button != None) pad->SetButton(c.button, true);
        pad->SetLeftStick(c.x, c.y);
        Frame();
        Keys pressed = PressedKeys();
        EXPECT_EQ(pressed, c.keys) << "mode " << int(c.mode) << " player " << c.player << " button "
                                   << (c.button == None ? "none" : SDL_GameControllerGetStringForButton(c.button));
    }
    // No row may reach a branch that reports a bad player or scheme.
    EXPECT_TRUE(EngineLog.empty());
}

// Pad presses go through the same current and previous key tables as the keyboard, so one press
// shows up as triggered, then held, then released over successive frames. Code that acts on the
// release of 0x1B therefore works for START as well.
TEST_F(Pad, StartPausesAMatchOnReleaseLikeEscape)
{
    controller->SetMode(PadMode::Match);
    pad->SetButton(SDL_CONTROLLER_BUTTON_START, true);
    Frame();
    EXPECT_TRUE(input->IsKeyTriggered(0x1B));
    Frame();
    EXPECT_TRUE(input->IsKeyHeld(0x1B));
    pad->SetButton(SDL_CONTROLLER_BUTTON_START, false);
    Frame();
    EXPECT_TRUE(input->IsKeyReleased(0x1B));

    // The same button yields 0x0D once the mode changes, and must no longer yield 0x1B.
    controller->SetMode(PadMode::Menu);
    pad->SetButton(SDL_CONTROLLER_BUTTON_START, true);
    Frame();
    EXPECT_TRUE(input->IsKeyTriggered(0x0D));
    EXPECT_FALSE(input->IsKeyTriggered(0x1B));
}

// IsKeyPressed wants the key down in both the current and the previous frame, so it is false on
// the first frame of a press and true on the second.
TEST_F(Pad, HeldPadButtonsPassTheHeldTestLikeKeys)
{
    controller->SetMode(PadMode::Match);
    pad->SetButton(SDL_CONTROLLER_BUTTON_B, true);
    Frame();
    EXPECT_FALSE(input->IsKeyPressed(0, InputAction::Attack));
    Frame();
    EXPECT_TRUE(input->IsKeyPressed(0, InputAction::Attack));
}

// Strength is sent while time is left at the start of the frame, and the frame time is subtracted
// afterwards: 0.18 falls to 0.13, 0.08, 0.03 and -0.02. The fourth frame thus still rumbles, and
// the fifth finds a negative rest and stops both motors.
TEST_F(Pad, RumbleCountsDownByTheMeasuredFrameTime)
{
    controller->SetRumble(0, 30000.0f, 0.18f);
    // 50 ms frames: 0.18 s lasts four frames.
    for (int frame = 1; frame <= 4; ++frame) {
        Frame(50 * ms);
        EXPECT_EQ(platform::GetPadRumble(0).low, 30000) << "frame " << frame;
        EXPECT_EQ(platform::GetPadRumble(0).high, 30000) << "frame " << frame;
        EXPECT_EQ(pad->rumbleLow, 30000) << "the pad itself rumbles";
    }
    EXPECT_NEAR(controller->GetRumbleTime(0), -0.02f, 1e-4);
    Frame(50 * ms);
    EXPECT_EQ(platform::GetPadRumble(0).low, 0);
    EXPECT_EQ(pad->rumbleLow, 0);

    // Short frames are waited out to 1/60 s, and that is what counts.
    controller->SetRumble(0, 30000.0f, 0.1f);
    // Six frames of 1/60 s use up exactly 0.1 s. Counting the 1 ms of work instead would leave
    // 0.094 s.
    for (int frame = 0; frame < 6; ++frame) Frame(1 * ms);
    EXPECT_NEAR(controller->GetRumbleTime(0), 0.0f, 1e-4);
}

// The strength is cut to a whole number and then to 16 bits: 450000 - 6 * 65536 = 56784, and
// 65535.9 becomes 65535 rather than rounding up and wrapping to 0. 1e30 is beyond a 64-bit integer
// and must come out as 0.
TEST_F(Pad, RumbleStrengthKeepsItsLowSixteenBits)
{
    const struct {
        float strength;
        std::uint16_t speed;
    } cases[] = {
        {30000.0f, 30000}, {450000.0f, 56784}, {65535.9f, 65535}, {0.5f, 0}, {1e30f, 0},
    };
    for (const auto& c : cases) {
        controller->SetRumble(0, c.strength, 1.0f);
        Frame();
        EXPECT_EQ(platform::GetPadRumble(0).low, c.speed) << c.strength;
    }
}

// Both the button and the stick would press keys in a menu if a player held this pad. Having no
// holder is a normal state, so nothing is logged.
TEST_F(Pad, APadNoPlayerHoldsPressesNothingAndStaysStill)
{
    for (int p = 0; p < 4; ++p) controller->PlayerPads()[p] = -1;
    pad->SetButton(SDL_CONTROLLER_BUTTON_A, true);
    pad->SetLeftStick(30000, 30000);
    Frame();
    EXPECT_TRUE(controller->IsConnected(0));
    EXPECT_EQ(PressedKeys(), Keys{});
    EXPECT_EQ(platform::GetPadRumble(0).low, 0);
    EXPECT_TRUE(EngineLog.empty());
}

TEST_F(Pad, AnUnpluggedPadIsNotConnectedAndItsRumbleWaits)
{
    // One update is needed first, because a pad counts as connected only after Update has seen it.
    Frame();
    EXPECT_TRUE(controller->AnyPadConnected());
    controller->SetRumble(0, 30000.0f, 0.5f);
    pad.reset();
    Frame(50 * ms);
    EXPECT_FALSE(controller->IsConnected(0));
    EXPECT_FALSE(controller->AnyPadConnected());
    // Time runs down only for a connected pad, so the 50 ms frame leaves the full 0.5 s.
    EXPECT_FLOAT_EQ(controller->GetRumbleTime(0), 0.5f);
}

TEST_F(Pad, BadPlayerAndSchemeValuesAreReported)
{
    for (int p = 0; p < 4; ++p) controller->PlayerPads()[p] = -1;
    // Player 5 lies outside 0 to 3. The others are set to -1 so that this entry alone holds pad 0.
    controller->PlayerPads()[5] = 0;
    testing::internal::CaptureStdout();
    Frame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "PlayerContUpdate: Invalid PlayerID\n");
    EXPECT_EQ(EngineLog, std::vector<std::string>{"PlayerContUpdate: Invalid PlayerID"});

    EngineLog.clear();
    GivePadTo(0);
    // The bad entry must be removed, or its message would mix with the scheme messages checked
    // next. Scheme 9 has no column in the key layouts.
    controller->PlayerPads().erase(5);
    controller->PlayerSchemes()[0] = 9;
    controller->SetMode(PadMode::MapSelection);
    pad->SetButton(SDL_CONTROLLER_BUTTON_B, true);  // Attack
    pad->SetButton(SDL_CONTROLLER_BUTTON_X, true);  // Down
    testing::internal::CaptureStdout();
    Frame();
    // Down is reported before Attack whatever order the buttons were set in. Each message goes to
    // stdout with a newline and to EngineLog without one.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "CONT_SYS::_DOWN_BAD_CONFIG_VALUE\nCONT_SYS::_BASICATTACK_BAD_CONFIG_VALUE\n");
    EXPECT_EQ(EngineLog, (std::vector<std::string>{"CONT_SYS::_DOWN_BAD_CONFIG_VALUE",
                                                   "CONT_SYS::_BASICATTACK_BAD_CONFIG_VALUE"}));
    // Both failed lookups give key 0, so the two presses share one entry. Keys{0} is a list
    // holding the code 0, not an empty list.
    EXPECT_EQ(PressedKeys(), Keys{0}) << "the presses land on key 0, which nothing reads";
}

TEST_F(Pad, InitBindsPlayersToTheirOwnSchemeAndPad)
{
    controller->SetMode(PadMode::MapSelection);
    // Moves the seats away from their defaults, so that the checks below prove Init rewrites both
    // maps.
    input->AssignControls({1, 0, 0, 0});
    controller->Init();
    EXPECT_FALSE(controller->IsMapSelectionMode());
    // The virtual pad is plugged in, but no update has run since Init.
    EXPECT_FALSE(controller->AnyPadConnected());
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(controller->PlayerSchemes().at(p), p);
        EXPECT_EQ(controller->PlayerPads().at(p), p);
    }
    controller->SetMode(PadMode::Match);
    controller->Init();
    EXPECT_TRUE(controller->IsMatchMode()) << "start-up leaves the match mapping as it was";
}
