/*
 * Feeds simulated key presses to the input system and checks its per-key queries, the lookup from
 * player and action to key, and the sharing out of keyboards and pads among four seats. Update
 * keeps a current and a previous key table, and the answers come from comparing them, so tests
 * press a key, run a frame or two, and then ask. Player schemes live in the controller system,
 * which the input system owns and which Init resets to scheme p for player p.
 */
#include "engine/core/EngineLog.h"
#include "engine/input/InputSystem.h"
#include "platform/Events.h"
#include "platform/Keyboard.h"
#include "support/InputDriver.h"

#include <gtest/gtest.h>

using namespace ENGINE;
using testsupport::PressKey;
using testsupport::ReleaseKey;

namespace {

class Input : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::InitEvents();
        platform::PumpEvents();
        platform::ClearKeyboard();
        InputSystem::DestroyInstance();
        input = InputSystem::GetInstance();
        input->GetControllerSystem()->Init();
        EngineLog.clear();
    }
    void TearDown() override
    {
        // Some tests end with keys still down. The keyboard state belongs to the platform layer,
        // so destroying the input system would not let them go.
        platform::ClearKeyboard();
        InputSystem::DestroyInstance();
        EngineLog.clear();
    }
    void Frame()
    {
        platform::PumpEvents();
        input->Update();
    }

    InputSystem* input = nullptr;
};

}  // namespace

// Triggered means down now and up before, held means down in both tables, and released means up
// now and down before. GetKeyState exposes both tables in a row: entry k is the current state and
// k + 256 the previous one, with 0x80 as the down bit.
TEST_F(Input, PressedHeldAndReleasedFollowTheTwoTables)
{
    Frame();
    ASSERT_TRUE(PressKey('F'));
    Frame();
    EXPECT_TRUE(input->IsKeyTriggered('F'));
    EXPECT_FALSE(input->IsKeyHeld('F'));
    EXPECT_FALSE(input->IsKeyPressed(0, InputAction::Attack)) << "the first frame of a press is not held yet";

    Frame();
    EXPECT_FALSE(input->IsKeyTriggered('F'));
    EXPECT_TRUE(input->IsKeyHeld('F'));
    EXPECT_TRUE(input->IsKeyPressed(0, InputAction::Attack));
    EXPECT_EQ(input->GetKeyState()['F'] & 0x80, 0x80);
    EXPECT_EQ(input->GetKeyState()['F' + 256] & 0x80, 0x80) << "the previous table follows the current one";

    ReleaseKey('F');
    Frame();
    EXPECT_TRUE(input->IsKeyReleased('F'));
    EXPECT_FALSE(input->IsKeyPressed(0, InputAction::Attack));
    EXPECT_EQ(input->GetKeyState()['F'] & 0x80, 0);
    EXPECT_EQ(input->GetKeyState()['F' + 256] & 0x80, 0x80);

    Frame();
    EXPECT_FALSE(input->IsKeyReleased('F'));
    // Codes outside 0 to 255 answer false; 256 must not slip through to the first entry of the
    // previous table.
    EXPECT_FALSE(input->IsKeyTriggered(-1));
    EXPECT_FALSE(input->IsKeyHeld(256));
}

// Update samples the keyboard as it stands and does not replay events, so a tap that ends before
// the next pump leaves the table unchanged.
TEST_F(Input, AKeyPressedAndReleasedBetweenTwoUpdatesIsNeverSeen)
{
    Frame();
    PressKey(0x1B);
    ReleaseKey(0x1B);
    Frame();
    Frame();
    EXPECT_FALSE(input->IsKeyTriggered(0x1B));
    EXPECT_FALSE(input->IsKeyReleased(0x1B));
}

// Seeding works without a pump or an update and fills only the current table; the previous one
// stays 0.
TEST_F(Input, SeedKeyStateTakesTheKeyboardAsItIsNow)
{
    PressKey(0xA3);
    input->SeedKeyState();
    EXPECT_EQ(input->CurrentKeys()[0xA3] & 0x80, 0x80);
    EXPECT_EQ(input->PreviousKeys()[0xA3], 0);
}

TEST_F(Input, EveryPlayerReadsTheKeysOfItsScheme)
{
    // Action by scheme, as the four layouts are printed on the control screen.
    const int keys[8][4] = {
        {'F', 0xBF, 'B', 0x67}, {'G', 0xBE, 'N', 0x69}, {'W', 0x26, 'Z', 0x68},   {'S', 0x28, 'X', 0x65},
        {'A', 0x25, 'C', 0x64}, {'D', 0x27, 'V', 0x66}, {0x0D, 0x0D, 0x0D, 0x0D}, {'E', 0xA3, 'M', 0x63},
    };
    // The row number is the InputAction value and the column the scheme. Since player p has scheme
    // p, a key must answer for exactly the players whose column holds it: 'F' for player 0 alone,
    // 0x0D for all four.
    for (int action = 0; action < 8; ++action)
        for (int scheme = 0; scheme < 4; ++scheme) {
            const int key = keys[action][scheme];
            ASSERT_TRUE(PressKey(key)) << "no key makes " << key;
            // Two frames, because an action counts as pressed only once its key is down in both
            // tables.
            Frame();
            Frame();
            for (int player = 0; player < 4; ++player) {
                const bool shared = keys[action][player] == key;
                EXPECT_EQ(input->IsKeyPressed(player, InputAction(action)), shared)
                    << "action " << action << " scheme " << scheme << " player " << player;
            }
            ReleaseKey(key);
            Frame();
        }
    EXPECT_TRUE(EngineLog.empty());
}

// The keys for the tested actions are held down beforehand, so a false answer comes from the bad
// value and not from an idle key. An unknown scheme is reported for Attack and Down but passes
// silently for Up, and Enter never consults it. Action values outside 0 to 7 have their own
// message.
TEST_F(Input, BadSchemeAndActionValuesAreReportedAndAnswerFalse)
{
    PressKey('F');
    PressKey('S');
    PressKey(0x0D);
    Frame();
    Frame();
    input->GetControllerSystem()->PlayerSchemes()[0] = 7;

    const struct {
        InputAction action;
        bool answer;
        const char* message;
    } cases[] = {
        {InputAction::Attack, false, "CONT_SYS::_BASICATTACK_BAD_CONFIG_VALUE"},
        {InputAction::Down, false, "CONT_SYS::_DOWN_BAD_CONFIG_VALUE"},
        {InputAction::Up, false, nullptr},
        {InputAction::Enter, true, nullptr},  // Return whatever the scheme
        {InputAction(8), false, "INPUTSYS_ISKEYPRESSED_BAD_VALUE"},
        {InputAction(-1), false, "INPUTSYS_ISKEYPRESSED_BAD_VALUE"},
    };
    for (const auto& c : cases) {
        EngineLog.clear();
        testing::internal::CaptureStdout();
        EXPECT_EQ(input->IsKeyPressed(0, c.action), c.answer) << int(c.action);
        const std::string out = testing::internal::GetCapturedStdout();
        if (c.message) {
            EXPECT_EQ(EngineLog, std::vector<std::string>{c.message});
            EXPECT_EQ(out, std::string(c.message) + "\n");
        } else {
            EXPECT_TRUE(EngineLog.empty()) << int(c.action);
            EXPECT_EQ(out, "");
        }
    }

    // A player the map does not know yet gets scheme 0.
    EngineLog.clear();
    // 'F' is still down, so scheme 0 answers true. The lookup also stores the new entry, which is
    // why at(6) does not throw afterwards.
    EXPECT_TRUE(input->IsKeyPressed(6, InputAction::Attack));
    EXPECT_EQ(input->GetControllerSystem()->PlayerSchemes().at(6), 0);
}

// A device is 1 for keyboard, -1 for pad and 0 for an empty seat, which gets -1 for both scheme
// and pad. Keyboard seats draw schemes first: with {1, -1, 1, -1}, seats 0 and 2 take schemes 0
// and 1, then the pad seats 1 and 3 take schemes 2 and 3 with pads 0 and 1. Pads are numbered in
// seat order among the pad seats only.
TEST_F(Input, AssignControlsGivesKeyboardSeatsSchemesFirstThenPadsTheRest)
{
    const struct {
        std::array<int, 4> devices;
        std::array<int, 4> schemes;
        std::array<int, 4> pads;
    } cases[] = {
        {{1, 1, -1, 0}, {0, 1, 2, -1}, {-1, -1, 0, -1}},    {{-1, 0, 0, 0}, {0, -1, -1, -1}, {0, -1, -1, -1}},
        {{1, 1, 1, 0}, {0, 1, 1, -1}, {-1, -1, -1, -1}},  // a third keyboard seat shares scheme 1
        {{-1, -1, -1, -1}, {0, 1, 2, 3}, {0, 1, 2, 3}},     {{1, -1, 1, -1}, {0, 2, 1, 3}, {-1, 0, -1, 1}},
        {{-1, 1, 0, 0}, {1, 0, -1, -1}, {0, -1, -1, -1}},   {{1, 1, -1, -1}, {0, 1, 2, 3}, {-1, -1, 0, 1}},
        {{0, 0, 0, 0}, {-1, -1, -1, -1}, {-1, -1, -1, -1}},
    };
    ControllerSystem* controller = input->GetControllerSystem();
    for (const auto& c : cases) {
        // Returns every seat to scheme p and pad p, so values left by the previous row cannot make
        // this one pass.
        controller->Init();
        input->AssignControls(c.devices);
        for (int seat = 0; seat < 4; ++seat) {
            EXPECT_EQ(controller->PlayerSchemes().at(seat), c.schemes[size_t(seat)])
                << "devices " << c.devices[0] << c.devices[1] << c.devices[2] << c.devices[3] << " seat " << seat;
            EXPECT_EQ(controller->PlayerPads().at(seat), c.pads[size_t(seat)])
                << "devices " << c.devices[0] << c.devices[1] << c.devices[2] << c.devices[3] << " seat " << seat;
        }
    }
}
