// How to play (two pages flipped with Left and Right, a back key) and the
// credits (five pages turned by a key, then the main menu).
#include "engine/graphics/GraphicManager.h"
#include "engine/scene/ResourceManager.h"
#include "game/states/ScreenFixture.h"

using namespace screentest;

namespace {

class HowToPlay : public ScreenFixture {
protected:
    // ASSERT_TRUE in SetUp ends the test before its body runs if the state can't be entered, so
    // the bodies may rely on the pages being there.
    void SetUp() override { ASSERT_TRUE(h.Enter(GAME::GS_HOWTOPLAY)); }
    // A page is shown at height 0 and parked out of view at 10, so a flip is read as the two pages
    // swapping these heights.
    float Page(const char* tag) { return Tagged(tag)->GetTransform()->GetPosY(); }
};

// The credits are one entity whose texture changes from page to page, so the pointer found on
// entry serves the whole test and the texture name tells which page is up.
class Credits : public ScreenFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.Enter(GAME::GS_CREDIT));
        page = Tagged("Credit");
        ASSERT_NE(page, nullptr);
    }
    std::string Shown() const { return page->GetGraphics()->GetTexName(); }
    ENGINE::Entity* page = nullptr;
};

}  // namespace

TEST_F(HowToPlay, AHeldRightFlipsToPageTwoOnceAndLeftFlipsBack)
{
    ASSERT_EQ(Page("HowPage1"), 0.0f);
    ASSERT_EQ(Page("HowPage2"), 10.0f);
    h.Hold('D');
    h.RunState(1);
    EXPECT_EQ(Page("HowPage1"), 0.0f) << "the first frame is a press, not a hold";
    // The key stays down for 30 more frames, yet the sound count below allows a single flip:
    // holding does not repeat it.
    h.RunState(30);
    EXPECT_EQ(Page("HowPage1"), 10.0f);
    EXPECT_EQ(Page("HowPage2"), 0.0f);
    EXPECT_EQ(Count(SoundsSince(0), "SFX_O_Tock"), 2) << "one per page, once";
    h.Release('D');

    // Sounds are counted from this frame on, which leaves out the two tocks of the first flip.
    const int before = h.Frame();
    Tap(VK::Left);
    EXPECT_EQ(Page("HowPage1"), 0.0f);
    EXPECT_EQ(Page("HowPage2"), 10.0f);
    EXPECT_EQ(Count(SoundsSince(before), "SFX_O_Tock"), 2);

    Tap(VK::Right);
    EXPECT_EQ(Page("HowPage2"), 0.0f) << "the Right arrow flips on its press";
    EXPECT_FALSE(h.ChangeRequested());
}

TEST_F(HowToPlay, SpecialEnterOrEscapeGoesBackWithAClickAndEveryPadRumbles)
{
    for (const int key : {int('G'), int(VK::Return), int(VK::Escape)}) {
        SCOPED_TRACE(key);
        // Entered afresh for each key, because the key before has already requested the main menu.
        ASSERT_TRUE(h.Enter(GAME::GS_HOWTOPLAY));
        const int before = h.Frame();
        h.Press(key);
        // Five frames are allowed but one is run: the request comes in the frame of the press and
        // ends the run.
        EXPECT_EQ(h.RunState(5), 1);
        EXPECT_EQ(h.RequestedState(), GAME::GS_MAINMENU);
        EXPECT_EQ(h.RequestedScene(), "MainMenu");
        EXPECT_EQ(SoundsSince(before), std::vector<std::string>{"SFX_O_Click"});
        for (int pad = 0; pad < 4; ++pad) {
            EXPECT_EQ(RumbleStrength(pad), 30000.0f) << pad;
            EXPECT_FLOAT_EQ(RumbleTime(pad), 0.3f) << pad;
        }
    }
}

TEST_F(HowToPlay, UnderTheEditorThePagesStayAndNoKeyLeaves)
{
    // A false m_gameFullscreen stands for the editor view; both the flip key and the back key are
    // tried under it.
    h.Engine().m_graphicManager->m_gameFullscreen = false;
    h.Hold('D');
    h.Press(VK::Escape);
    h.RunState(10);
    EXPECT_EQ(Page("HowPage1"), 0.0f);
    EXPECT_FALSE(h.ChangeRequested());
}

TEST_F(Credits, FourPressesShowPagesTwoToFiveAndTheFifthLeaves)
{
    EXPECT_EQ(Shown(), "Creditscreen_1");
    const int keys[] = {'F', VK::Return, VK::Escape, 'F'};
    for (int i = 0; i < 4; ++i) {
        // Zeroed before each press, so the rumble read below belongs to this press and not to the
        // one before.
        h.Engine().m_inputSystem->GetControllerSystem()->SetRumble(0, 0.0f, 0.0f);
        Tap(keys[i]);
        // The page shown is i + 2: the press at i = 0 brings Creditscreen_2, the one at i = 3
        // brings Creditscreen_5.
        EXPECT_EQ(Shown(), "Creditscreen_" + std::to_string(i + 2));
        EXPECT_NE(page->GetGraphics()->GetTexture(), nullptr) << "the credits' folder is loaded";
        EXPECT_EQ(RumbleStrength(0), 450000.0f);
        EXPECT_FLOAT_EQ(RumbleTime(0), 0.3f);
        EXPECT_FALSE(h.ChangeRequested());
    }
    h.Hold('F');
    EXPECT_EQ(h.RunState(10), 1);
    EXPECT_EQ(h.RequestedState(), GAME::GS_MAINMENU);
    EXPECT_EQ(h.RequestedScene(), "MainMenu");
    EXPECT_EQ(Shown(), "Creditscreen_5") << "the last page stays to the end";
}

TEST_F(Credits, LeavingGivesBackThePagesTextures)
{
    // Four taps turn the pages and the fifth requests the main menu; FollowRequest then makes the
    // change that drops the textures.
    for (int i = 0; i < 5; ++i) Tap('F');
    ASSERT_TRUE(h.FollowRequest());
    ENGINE::ResourceManager* resources = ENGINE::ResourceManager::GetInstance();
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(resources->Peek("Creditscreen_" + std::to_string(n)), nullptr) << n;
}

TEST_F(Credits, WithoutTheCreditEntityNoKeyDoesAnything)
{
    // The page pointer must not be used after this. The seven taps that follow are more than the
    // five that normally leave the screen.
    h.Entities().DeleteEntity(page);
    Tap('F');
    for (int i = 0; i < 6; ++i) Tap(VK::Return);
    EXPECT_FALSE(h.ChangeRequested());
    EXPECT_EQ(RumbleTime(0), 0.0f);
}
