/*
 * Exercises the mapping from SDL game controllers to four slots of XInput-style state, with
 * virtual pads in place of hardware. Inputs set on a pad reach GetPadState through PumpEvents().
 * Attach() pumps so that a new pad can take its slot before the test goes on, and destroying a pad
 * pumps too. The slots are shared by the tests, so a test that expects its pad in slot 0 relies on
 * earlier pads having been destroyed.
 */
#include "platform/Events.h"
#include "platform/Pads.h"
#include "support/InputDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace platform;
using testsupport::VirtualPad;

namespace {

class Pads : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitEvents());
        PumpEvents();
    }

    static std::unique_ptr<VirtualPad> Attach()
    {
        auto pad = std::make_unique<VirtualPad>();
        // A failed attach is reported but does not stop the test, so the caller still gets a
        // non-null pad, whose setters then do nothing.
        EXPECT_TRUE(pad->Attached()) << SDL_GetError();
        PumpEvents();
        return pad;
    }

    // Drops the connected result. An empty slot reads as zeros, so a zero button mask from here
    // does not prove that a pad is present; Connected() answers that.
    static PadState Read(int slot)
    {
        PadState state;
        GetPadState(slot, state);
        return state;
    }

    static bool Connected(int slot)
    {
        PadState state;
        return GetPadState(slot, state);
    }
};

}  // namespace

TEST_F(Pads, SlotsFollowConnectionOrderAndAFreedSlotIsReused)
{
    std::vector<std::unique_ptr<VirtualPad>> pads;
    // Attaching one pad per pump fixes the connection order, so pad i is expected in slot i.
    for (int i = 0; i < 3; ++i) pads.push_back(Attach());
    // Each pad holds a different button, so the slots show who sits where.
    const SDL_GameControllerButton marks[] = {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
                                              SDL_CONTROLLER_BUTTON_Y};
    const std::uint16_t bits[] = {PAD_A, PAD_B, PAD_X, PAD_Y};
    for (int i = 0; i < 3; ++i) pads[size_t(i)]->SetButton(marks[i], true);
    PumpEvents();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Read(i).wButtons, bits[i]) << "slot " << i;
    EXPECT_FALSE(Connected(3));

    // The pad's destructor detaches and pumps, so slot 0 is empty without a PumpEvents() here. The
    // other two pads must keep their slots rather than move down.
    pads[0].reset();  // unplugged
    EXPECT_FALSE(Connected(0));
    EXPECT_EQ(Read(1).wButtons, PAD_B);
    EXPECT_EQ(Read(2).wButtons, PAD_X);

    pads[0] = Attach();
    pads[0]->SetButton(SDL_CONTROLLER_BUTTON_Y, true);
    PumpEvents();
    EXPECT_EQ(Read(0).wButtons, PAD_Y) << "the new pad takes the freed slot";
    EXPECT_FALSE(Connected(3));
}

TEST_F(Pads, AFifthPadWaitsForAFreeSlot)
{
    std::vector<std::unique_ptr<VirtualPad>> pads;
    for (int i = 0; i < 5; ++i) pads.push_back(Attach());
    pads[4]->SetButton(SDL_CONTROLLER_BUTTON_START, true);
    PumpEvents();
    // The zeros show that the fifth pad's Start button has not reached any of the four slots.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Read(i).wButtons, 0) << "slot " << i;
    // The pump in the destructor lets the waiting pad into slot 2. Its Start button went down
    // before it had a slot and must still be seen.
    pads[2].reset();
    EXPECT_EQ(Read(2).wButtons, PAD_START);
}

TEST_F(Pads, ButtonsCarryTheXInputBits)
{
    auto pad = Attach();
    const struct {
        SDL_GameControllerButton button;
        std::uint16_t bit;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x0001},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x0002},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x0004},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x0008},
        {SDL_CONTROLLER_BUTTON_START, 0x0010},
        {SDL_CONTROLLER_BUTTON_BACK, 0x0020},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0x0040},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0x0080},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x0100},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x0200},
        {SDL_CONTROLLER_BUTTON_A, 0x1000},
        {SDL_CONTROLLER_BUTTON_B, 0x2000},
        {SDL_CONTROLLER_BUTTON_X, 0x4000},
        {SDL_CONTROLLER_BUTTON_Y, 0x8000},
    };
    for (const auto& c : cases) {
        pad->SetButton(c.button, true);
        PumpEvents();
        EXPECT_EQ(Read(0).wButtons, c.bit) << SDL_GameControllerGetStringForButton(c.button);
        // Not pumped here: the release arrives with the next press, so each read sees exactly one
        // bit. The pump after the loop delivers the last one.
        pad->SetButton(c.button, false);
    }
    pad->SetButton(SDL_CONTROLLER_BUTTON_A, true);
    pad->SetButton(SDL_CONTROLLER_BUTTON_START, true);
    PumpEvents();
    // A and Start combine as 0x1000 | 0x0010.
    EXPECT_EQ(Read(0).wButtons, 0x1010);
}

TEST_F(Pads, SticksReportYUpAndTriggersAByte)
{
    auto pad = Attach();
    const struct {
        // SDL's y grows downwards and the pad state's grows upwards, so y changes sign while x
        // passes through: -9000 becomes 9000.
        Sint16 sdlX, sdlY;
        std::int16_t x, y;
    } cases[] = {
        {0, 0, 0, 0},
        {5000, -9000, 5000, 9000},
        {-32768, 32767, -32768, -32767},
        {32767, -32768, 32767, 32767},  // -(-32768) does not fit: clamped
    };
    for (const auto& c : cases) {
        pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, c.sdlX);
        pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, c.sdlY);
        pad->SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, c.sdlX);
        pad->SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, c.sdlY);
        PumpEvents();
        const PadState s = Read(0);
        EXPECT_EQ(s.sThumbLX, c.x);
        EXPECT_EQ(s.sThumbLY, c.y) << "SDL y " << c.sdlY;
        EXPECT_EQ(s.sThumbRX, c.x);
        EXPECT_EQ(s.sThumbRY, c.y);
    }
    // A raw trigger axis spans the whole range and rests at its minimum.
    pad->SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    pad->SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    PumpEvents();
    // The raw range of -32768 to 32767 is squeezed into 0 to 255, so a full pull reads 255 and a
    // trigger at rest reads 0.
    EXPECT_EQ(Read(0).bLeftTrigger, 255);
    EXPECT_EQ(Read(0).bRightTrigger, 0);
}

TEST_F(Pads, RumbleIsRecordedPerSlotAndReachesThePad)
{
    auto pad = Attach();
    SetPadRumble(0, 30000, 12000);
    // These two fields are filled by the virtual device's rumble callback, so they show what
    // reached the pad; GetPadRumble shows what the platform recorded for the slot.
    EXPECT_EQ(pad->rumbleLow, 30000);
    EXPECT_EQ(pad->rumbleHigh, 12000);
    EXPECT_EQ(GetPadRumble(0).low, 30000);
    EXPECT_EQ(GetPadRumble(0).high, 12000);

    SetPadRumble(3, 500, 600);  // no pad there: only remembered
    EXPECT_EQ(GetPadRumble(3).low, 500);
    SetPadRumble(7, 1, 1);  // not a slot: ignored
    EXPECT_EQ(GetPadRumble(7).low, 0);

    SetPadRumble(0, 0, 0);
    EXPECT_EQ(pad->rumbleLow, 0);
    // Slot 3 was set without a pad, so no pad's removal can reset it; it is put back to zero by
    // hand.
    SetPadRumble(3, 0, 0);
}

TEST_F(Pads, AnEmptyOrInvalidSlotReadsAsDisconnectedAndZeroed)
{
    PadState state;
    // The junk value shows that a failed read overwrites the caller's state instead of leaving old
    // buttons in it.
    state.wButtons = 0xFFFF;
    EXPECT_FALSE(GetPadState(0, state));
    EXPECT_EQ(state.wButtons, 0);
    // Valid slots run from 0 to 3, so -1 and 4 are the nearest values outside on either side.
    EXPECT_FALSE(GetPadState(-1, state));
    EXPECT_FALSE(GetPadState(4, state));
}
