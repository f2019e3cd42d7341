/*
 * Checks the platform's key-state table by feeding it synthetic SDL key events and reading back
 * bytes indexed by virtual-key code. A pushed event shows up in KeyboardState() once PumpEvents()
 * has run, so the event tests push, pump and then read. The table is shared between tests, so the
 * fixture clears it before and after each one. The scancode test calls the mapping directly and
 * needs no events.
 */
#include "platform/Events.h"
#include "platform/Keyboard.h"
#include "support/InputDriver.h"

#include <gtest/gtest.h>

using namespace platform;
using testsupport::PushKeyEvent;

namespace {

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pumping first drains events that are still queued; a later pump would otherwise apply
        // them on top of the cleared table.
        PumpEvents();
        ClearKeyboard();
    }
    void TearDown() override { ClearKeyboard(); }

    // Bit 7 means held. Bit 0 is the toggle and is masked out, so a released key that reads 0x01
    // counts as up.
    static bool Down(int vk) { return (KeyboardState()[size_t(vk)] & 0x80) != 0; }
};

}  // namespace

TEST_F(Keyboard, ScancodesMapToUsLayoutVirtualKeys)
{
    const struct {
        SDL_Scancode sc;
        int vk;
    } cases[] = {
        {SDL_SCANCODE_A, 0x41},      {SDL_SCANCODE_Z, 0x5A},        {SDL_SCANCODE_0, 0x30},
        {SDL_SCANCODE_1, 0x31},      {SDL_SCANCODE_9, 0x39},        {SDL_SCANCODE_F1, 0x70},
        {SDL_SCANCODE_F10, 0x79},    {SDL_SCANCODE_F12, 0x7B},      {SDL_SCANCODE_ESCAPE, 0x1B},
        {SDL_SCANCODE_RETURN, 0x0D}, {SDL_SCANCODE_KP_ENTER, 0x0D}, {SDL_SCANCODE_LEFT, 0x25},
        {SDL_SCANCODE_UP, 0x26},     {SDL_SCANCODE_RIGHT, 0x27},    {SDL_SCANCODE_DOWN, 0x28},
        {SDL_SCANCODE_PERIOD, 0xBE}, {SDL_SCANCODE_SLASH, 0xBF},    {SDL_SCANCODE_KP_0, 0x60},
        {SDL_SCANCODE_KP_3, 0x63},   {SDL_SCANCODE_KP_9, 0x69},     {SDL_SCANCODE_LCTRL, 0xA2},
        {SDL_SCANCODE_RCTRL, 0xA3},  {SDL_SCANCODE_LSHIFT, 0xA0},   {SDL_SCANCODE_DELETE, 0x2E},
        {SDL_SCANCODE_SPACE, 0x20},  {SDL_SCANCODE_TAB, 0x09},      {SDL_SCANCODE_BACKSPACE, 0x08},
        {SDL_SCANCODE_UNKNOWN, 0},   {SDL_SCANCODE_AUDIOPLAY, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(VirtualKeyForScancode(c.sc), c.vk) << SDL_GetScancodeName(c.sc);
    // Values outside the scancode range must give 0, the same answer as a key that has no code.
    EXPECT_EQ(VirtualKeyForScancode(-1), 0);
    EXPECT_EQ(VirtualKeyForScancode(100000), 0);
}

TEST_F(Keyboard, PushedEventsSetBitSevenAndFlipTheToggleBitOncePerPress)
{
    PushKeyEvent(SDL_SCANCODE_F, true);
    PumpEvents();
    // 0x80 for held plus 0x01 for the toggle, which this first press flipped from 0.
    EXPECT_EQ(KeyboardState()['F'], 0x81);
    PushKeyEvent(SDL_SCANCODE_F, true, true);  // auto-repeat
    PumpEvents();
    EXPECT_EQ(KeyboardState()['F'], 0x81);
    PushKeyEvent(SDL_SCANCODE_F, false);
    PumpEvents();
    EXPECT_EQ(KeyboardState()['F'], 0x01);
    PushKeyEvent(SDL_SCANCODE_F, true);
    PumpEvents();
    // The second real press flips the toggle back from 1 to 0, leaving just the held bit.
    EXPECT_EQ(KeyboardState()['F'], 0x80);
}

TEST_F(Keyboard, EitherCtrlHoldsTheGenericCodeAndBothEntersHoldReturn)
{
    PushKeyEvent(SDL_SCANCODE_LCTRL, true);
    PushKeyEvent(SDL_SCANCODE_RCTRL, true);
    PumpEvents();
    EXPECT_TRUE(Down(0x11));
    EXPECT_TRUE(Down(0xA2));
    EXPECT_TRUE(Down(0xA3));
    PushKeyEvent(SDL_SCANCODE_LCTRL, false);
    PumpEvents();
    EXPECT_TRUE(Down(0x11)) << "right Ctrl still holds VK_CONTROL";
    EXPECT_FALSE(Down(0xA2));
    PushKeyEvent(SDL_SCANCODE_RCTRL, false);
    PumpEvents();
    EXPECT_FALSE(Down(0x11));

    PushKeyEvent(SDL_SCANCODE_RETURN, true);
    PushKeyEvent(SDL_SCANCODE_KP_ENTER, true);
    // The main Enter goes up while the keypad one is still held. Both map to 0x0D, so the code
    // must stay down until the second release.
    PushKeyEvent(SDL_SCANCODE_RETURN, false);
    PumpEvents();
    EXPECT_TRUE(Down(0x0D));
    PushKeyEvent(SDL_SCANCODE_KP_ENTER, false);
    PumpEvents();
    EXPECT_FALSE(Down(0x0D));
}

TEST_F(Keyboard, ClearKeyboardReleasesEverything)
{
    PushKeyEvent(SDL_SCANCODE_W, true);
    PushKeyEvent(SDL_SCANCODE_KP_8, true);
    PumpEvents();
    ClearKeyboard();
    EXPECT_FALSE(Down('W'));
    EXPECT_FALSE(Down(0x68));
    PushKeyEvent(SDL_SCANCODE_W, false);  // a late release of a forgotten key
    PumpEvents();
    EXPECT_FALSE(Down('W'));
}
