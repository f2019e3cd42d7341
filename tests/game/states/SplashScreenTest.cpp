// The splash: four logo cards of three seconds, each cut short by a key, then
// the cutscene; the studio card's sound is started once and raised only while
// it plays.
#include <map>

#include "engine/audio/AudioManager.h"
#include "engine/graphics/GraphicManager.h"
#include "game/states/ScreenFixture.h"

using namespace screentest;

namespace {

// Starts with card 2 and is raised during card 3, if it is still playing then.
constexpr const char* kReverb = "SFX_Mallowfen_Reverb";

// The splash is one entity whose texture and scale change from card to card, so the tests read the
// card shown from its texture name. SetUp starts the game, which opens on the splash, before any
// frame of it has run.
class Splash : public ScreenFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.StartGame());
        logo = Tagged("Splash");
        ASSERT_NE(logo, nullptr);
    }

    std::string Card() const { return logo->GetGraphics()->GetTexName(); }

    // Runs the splash frame by frame; the frame of the state at which each card
    // first shows.
    std::map<std::string, int> CardStarts(int frames)
    {
        std::map<std::string, int> starts;
        // emplace keeps the first entry for a name, so later frames of the same card do not
        // overwrite its start. The loop also ends when the state no longer runs a frame.
        for (int i = 0; i < frames && h.RunState(1) == 1; ++i) starts.emplace(Card(), h.StateFrame());
        return starts;
    }

    ENGINE::Entity* logo = nullptr;
};

}  // namespace

TEST_F(Splash, FourCardsOfThreeSecondsThenTheCutscene)
{
    EXPECT_EQ(h.CurrentState(), GAME::GS_SPLASHSCREEN);
    EXPECT_EQ(h.CurrentScene(), "Splash");

    // The timer gains the float step in double: 11.9995 after frame 720.
    const std::map<std::string, int> starts = CardStarts(720);
    // Three seconds are 180 frames, so the cards start at 1, 181, 361 and 541.
    EXPECT_EQ(starts, (std::map<std::string, int>{
                          {"Ostralogo_2", 1}, {"FMOD", 181}, {"Mallowfen_Logo", 361}, {"VorIve", 541}}));
    EXPECT_FALSE(h.ChangeRequested()) << "still the last card at frame 720";
    // The run stops in frame 721, the first one past twelve seconds, although 10 were allowed.
    EXPECT_EQ(h.RunState(10), 1);
    EXPECT_EQ(h.StateFrame(), 721);
    EXPECT_EQ(h.RequestedState(), GAME::GS_CUTSCENE);
    EXPECT_EQ(h.RequestedScene(), "Cutscene");
}

TEST_F(Splash, EachCardHasItsSize)
{
    const struct {
        int frame;
        const char* card;
        float x, y;
    } cards[] = {
        {1, "Ostralogo_2", 8.0f, 2.3344f},
        {181, "FMOD", 4.55f, 1.2f},
        {361, "Mallowfen_Logo", 5.0f, 5.0f},
        {541, "VorIve", 18.0f, 10.0f},
    };
    for (const auto& c : cards) {
        // Runs only the frames still missing: 1 for the first card, then 181 - 1 = 180 for the
        // second.
        h.RunState(c.frame - h.StateFrame());
        EXPECT_EQ(Card(), c.card);
        EXPECT_FLOAT_EQ(logo->GetTransform()->GetScaleX(), c.x) << c.card;
        EXPECT_FLOAT_EQ(logo->GetTransform()->GetScaleY(), c.y) << c.card;
        EXPECT_FLOAT_EQ(logo->GetTransform()->GetScaleZ(), 0.0f) << c.card;
    }
}

TEST_F(Splash, APressEndsTheCardShownAndThePressInTheLastEndsTheSplashInItsFrame)
{
    // F, Enter and Escape, one per card; F again in the last.
    const struct {
        int key;
        const char* shown;
        const char* next;
    } presses[] = {
        {'F', "Ostralogo_2", "FMOD"},
        {VK::Return, "FMOD", "Mallowfen_Logo"},
        {VK::Escape, "Mallowfen_Logo", "VorIve"},
    };
    for (const auto& p : presses) {
        // Nine frames and the pressing one are far short of three seconds, so only the key can end
        // the card.
        h.RunState(9);
        h.Press(p.key);
        h.RunState(1);
        EXPECT_EQ(Card(), p.shown) << "the pressing frame still shows its card";
        h.RunState(1);
        EXPECT_EQ(Card(), p.next);
    }
    h.RunState(9);
    h.Press('F');
    // The other cards change one frame after the press; the last has no card to follow, so the
    // request comes at once.
    EXPECT_EQ(h.RunState(1), 1);
    EXPECT_EQ(h.RequestedState(), GAME::GS_CUTSCENE) << "in the pressing frame";
    EXPECT_EQ(h.RequestedScene(), "Cutscene");
}

TEST_F(Splash, AHeldKeyEndsOneCardOnly)
{
    h.RunState(9);
    h.Hold('F');
    // The key goes down in frame 10 and card 2 shows from frame 11. If holding counted as pressing
    // again, the later cards would be gone by now.
    h.RunState(100);
    EXPECT_EQ(Card(), "FMOD");
    h.Release('F');
    // Frame 209 in all: card 2, begun at about 11, gave way at about 191, and the release itself
    // cut nothing.
    h.RunState(100);
    EXPECT_EQ(Card(), "Mallowfen_Logo") << "card 2 ran its three seconds";
}

TEST_F(Splash, TheStudioSoundStartsOnceAndOnlyItIsRaised)
{
    // The run's first sound, still playing when the splash reaches its cards.
    const int first = h.Audio().PlaySound("Music_Forest");
    const int before = h.Frame();
    // Cleared so that only lookups made by the splash are counted.
    ENGINE::EngineLog.clear();
    h.RunState(720);
    const std::vector<std::string> sounds = SoundsSince(before);
    EXPECT_EQ(Count(sounds, kReverb), 1);
    EXPECT_EQ(h.SoundsIn(before + 181), std::vector<std::string>{kReverb}) << "on card 2's first frame";
    EXPECT_EQ(LogLines("Channel not found."), 0) << "card 3 raises nothing once the short sound ended";
    const ENGINE::ChannelRecord* music = h.Audio().AudioMgr->FindChannel(first);
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->channel.getVolume(), 1.0f) << "another sound keeps its volume";
}

TEST_F(Splash, TheStudioCardRaisesItsSoundWhileItPlays)
{
    // Stops on card 2's first frame, where the sound has just started and is the last in the list.
    h.RunState(181);
    const int reverb = h.Sounds().back().id;
    ASSERT_EQ(h.Sounds().back().name, kReverb);
    // Cutting card 2 short brings card 3 up while the short sound still plays; after a full three
    // seconds its channel would be gone.
    h.Press(VK::Return);
    h.RunState(2);
    ASSERT_EQ(Card(), "Mallowfen_Logo");
    const ENGINE::ChannelRecord* channel = h.Audio().AudioMgr->FindChannel(reverb);
    ASSERT_NE(channel, nullptr);
    // The volume is a linear factor, so the 30 dB are converted before comparing.
    EXPECT_FLOAT_EQ(channel->channel.getVolume(), ENGINE::AudioSystem::dbToVolume(30.0f));
}

TEST_F(Splash, UnderTheEditorTheCardsStandStillButTheTimerRuns)
{
    h.Engine().m_graphicManager->m_gameFullscreen = false;
    h.Press('F');
    // The same 721 frames as an untouched fullscreen run, so the timer neither stopped nor skipped
    // ahead on the key.
    EXPECT_EQ(h.RunState(800), 721) << "a key does not cut a card";
    EXPECT_EQ(Card(), "Ostralogo_2");
    // Since frame 0 means the whole run: card 2 never shows, so its sound never starts.
    EXPECT_TRUE(SoundsSince(0).empty());
    EXPECT_EQ(h.RequestedState(), GAME::GS_CUTSCENE);
}
