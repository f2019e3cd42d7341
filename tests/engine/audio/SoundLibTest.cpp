/*
 * Tests the sound library through real MP3 files: decoding, channel handles, channel reuse,
 * releasing and the frame clock. The fixture opens a system with 32 channels and prepares an
 * endless loop and two one-shot sounds of different length, which the tests start on a shared
 * group. Channel handles are kept and asked again after their sound has ended, been replaced or
 * been released, since a handle may outlive what it refers to. Some tests wait in real time, while
 * the frame clock test advances time by hand.
 */
#include "engine/audio/SoundLib.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace ENGINE;
using audiotest::AudioTest;

namespace {

// The path is relative, so it resolves only while AudioTest has the scratch tree as working
// directory.
std::string AudioFile(const char* name) { return std::string("Assets/Audio/") + name + ".mp3"; }

class SoundLibTest : public AudioTest {
protected:
    void SetUp() override
    {
        // The base SetUp must come first, because the sounds below are opened relative to the
        // directory it sets.
        AudioTest::SetUp();
        system.initialize(32);
        group = system.createChannelGroup();
        loop = system.createSound(AudioFile(audiotest::kSfxTone), snd::LoopNormal | snd::Mode2D | snd::CreateStream);
        once = system.createSound(AudioFile(audiotest::kSfxLong), snd::LoopOff | snd::Mode2D | snd::CreateStream);
        shortOnce = system.createSound(AudioFile(audiotest::kBlankName), snd::LoopOff);
        ASSERT_TRUE(loop && once && shortOnce);
        // With a count of -1 the tone repeats without end, so its channel stays busy until it is
        // stopped or its sound is released.
        loop->setLoopCount(-1);
    }
    void TearDown() override
    {
        // Closes the output so the next test can open it. One test has already released the system
        // by then, so a second release must do no harm.
        system.release();
        AudioTest::TearDown();
    }

    snd::System system;
    snd::ChannelGroup* group = nullptr;
    snd::Sound* loop = nullptr;
    snd::Sound* once = nullptr;
    snd::Sound* shortOnce = nullptr;
};

}  // namespace

// The scale runs from 0 to 128 and rounds to nearest: 0.1 * 128 = 12.8 gives 13. Values outside
// the range are clipped, and NaN, which fails ordinary comparisons, must come out as silence.
TEST(SoundLibVolume, MixerVolumeIsClippedToFull)
{
    const struct {
        float volume;
        int mixer;
    } cases[] = {
        {0.0f, 0},
        {0.5f, 64},
        {0.1f, 13},
        {1.0f, 128},
        {2.0f, 128},
        {31.62f, 128},
        {-1.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 128},
    };
    for (const auto& c : cases) EXPECT_EQ(snd::ToMixerVolume(c.volume), c.mixer) << c.volume;
}

// A missing file, a text file named .mp3 and a folder all give a null sound. A path with
// backslashes must still load.
TEST_F(SoundLibTest, FilesThatCannotBeDecodedGiveNoSound)
{
    EXPECT_EQ(system.createSound("Assets/Audio/Nothing.mp3", snd::LoopOff), nullptr);
    EXPECT_EQ(system.createSound(AudioFile(audiotest::kNotAnMp3), snd::LoopOff), nullptr);
    EXPECT_EQ(system.createSound("Assets/Audio", snd::LoopOff), nullptr);
    EXPECT_NE(system.createSound("Assets\\Audio\\SFX_Tone.mp3", snd::LoopOff), nullptr);  // Windows form
}

TEST_F(SoundLibTest, ChannelStartedPausedCountsAsPlayingAndStartsOnUnpause)
{
    // The last argument starts the channel paused, so its volume can be set before anything is
    // heard.
    const snd::Channel channel = system.playSound(loop, group, true);
    ASSERT_TRUE(channel);
    EXPECT_TRUE(channel.isPlaying());
    EXPECT_TRUE(channel.getPaused());
    channel.setVolume(0.3f);
    channel.setPaused(false);
    EXPECT_FALSE(channel.getPaused());
    EXPECT_FLOAT_EQ(channel.getVolume(), 0.3f);
    channel.setPaused(true);  // pausing a started channel keeps it playing
    EXPECT_TRUE(channel.isPlaying());
    channel.stop();
    EXPECT_FALSE(channel.isPlaying());
    channel.setPaused(false);  // a stopped channel stays stopped
    EXPECT_FALSE(channel.isPlaying());

    // A default handle refers to no channel: it tests false, and calls on it must do nothing.
    const snd::Channel empty;
    EXPECT_FALSE(empty);
    EXPECT_FALSE(empty.isPlaying());
    empty.stop();
    empty.setMute(true);
}

TEST_F(SoundLibTest, HandleGoesStaleOnceItsEndedChannelIsReused)
{
    const snd::Channel first = system.playSound(shortOnce, group, false);  // 0.1 s
    // Polls for up to 3 s, far longer than the 0.1 s sound needs.
    ASSERT_TRUE(WaitFor([&] { return !first.isPlaying(); }));

    const snd::Channel second = system.playSound(loop, group, false);
    ASSERT_EQ(second.Slot(), first.Slot());  // the mixer's channel is free again at once
    // The slot alone cannot tell the two sounds apart; the generation changes on reuse and marks
    // the first handle as stale.
    EXPECT_NE(second.Generation(), first.Generation());
    EXPECT_FALSE(first.isPlaying());
    // None of these calls through the stale handle may reach the new sound in the same slot, which
    // keeps volume 1, stays unmuted and goes on playing.
    first.setVolume(0.0f);
    first.setMute(true);
    first.stop();
    EXPECT_TRUE(second.isPlaying());
    EXPECT_FLOAT_EQ(second.getVolume(), 1.0f);
    EXPECT_FALSE(second.getMute());
}

TEST_F(SoundLibTest, WithEveryChannelBusyTheOldestNonLoopingSoundGivesWay)
{
    // These two and the 30 loops below fill all 32 channels. The 1.5 s sound is long enough to be
    // still playing when the next request comes.
    const snd::Channel oldest = system.playSound(once, group, false);
    const snd::Channel older = system.playSound(once, group, true);  // paused ones count too
    std::vector<snd::Channel> loops;
    for (int i = 0; i < 30; ++i) loops.push_back(system.playSound(loop, group, false));

    const snd::Channel third = system.playSound(loop, group, false);
    EXPECT_EQ(third.Slot(), oldest.Slot());
    EXPECT_FALSE(oldest.isPlaying());
    EXPECT_TRUE(older.isPlaying());

    // The oldest one-shot is gone, so the paused one is next to give way. After this all 32
    // channels hold loops.
    const snd::Channel fourth = system.playSound(loop, group, false);
    EXPECT_EQ(fourth.Slot(), older.Slot());
    EXPECT_FALSE(older.isPlaying());

    // Only looping sounds left: no channel, and nothing else changes.
    const snd::Channel none = system.playSound(once, group, false);
    EXPECT_FALSE(none);
    EXPECT_FALSE(none.isPlaying());
    EXPECT_TRUE(third.isPlaying());
    EXPECT_TRUE(fourth.isPlaying());
    for (const auto& c : loops) EXPECT_TRUE(c.isPlaying());
}

TEST_F(SoundLibTest, ReleasingASoundStopsItsChannelsPausedOrNot)
{
    const snd::Channel playing = system.playSound(loop, group, false);
    const snd::Channel waiting = system.playSound(loop, group, true);
    const snd::Channel other = system.playSound(once, group, false);
    // Stops both channels of this sound, the paused one too, and leaves the channel of another
    // sound alone.
    loop->release();
    EXPECT_FALSE(playing.isPlaying());
    EXPECT_FALSE(waiting.isPlaying());
    waiting.setPaused(false);  // nothing left to start
    EXPECT_FALSE(waiting.isPlaying());
    EXPECT_TRUE(other.isPlaying());

    system.releaseAllSounds();
    EXPECT_FALSE(other.isPlaying());
}

TEST_F(SoundLibTest, OnlyOneSystemOpensTheOutputAtATime)
{
    const snd::Channel playing = system.playSound(loop, group, false);
    {
        // While the first system holds the output, the second cannot open it and creates no
        // sounds. The inner scope ends before the check below, so the second system's destructor
        // is covered too.
        snd::System second;
        EXPECT_EQ(second.initialize(32), snd::OpenResult::NoAudio);
        EXPECT_EQ(second.createSound(AudioFile(audiotest::kSfxTone), snd::LoopOff), nullptr);
    }
    EXPECT_TRUE(playing.isPlaying());  // the second one closed nothing of the first

    system.release();
    // Once the first system lets go, a new one can open the output.
    snd::System again;
    EXPECT_NE(again.initialize(32), snd::OpenResult::NoAudio);
}

TEST_F(SoundLibTest, OnTheFrameClockASoundPlaysForItsLengthInFrames)
{
    system.setFrameClock(true);
    // MP3 encoding can pad a tone, so the length is checked as a range and the exact value is used
    // for the loop below.
    const int length = snd::System::lengthInFrames(shortOnce);  // 0.1 s
    EXPECT_GE(length, 6);
    EXPECT_LE(length, 10);
    EXPECT_EQ(snd::System::lengthInFrames(nullptr), 0);

    const snd::Channel effect = system.playSound(shortOnce, group, false);
    const snd::Channel endless = system.playSound(loop, group, false);
    const snd::Channel held = system.playSound(shortOnce, group, false);
    for (int frame = 1; frame <= length + 5; ++frame) {
        // Time advances before the pause changes, so frame 2 still counts as played and frame 7
        // still counts as held. Frames 3 to 7 are lost to the pause, which is the 5 added to the
        // end of `held`. With a length of 6, `effect` ends at frame 6 and `held` at frame 11.
        system.advanceFrame();
        if (frame == 2) held.setPaused(true);  // two frames played, the rest held
        if (frame == 7) held.setPaused(false);
        system.update();
        EXPECT_EQ(effect.isPlaying(), frame < length) << frame;
        EXPECT_EQ(held.isPlaying(), frame < length + 5) << frame;
        EXPECT_TRUE(endless.isPlaying()) << frame;
    }
    endless.stop();
    EXPECT_FALSE(endless.isPlaying());

    // The ended sound's channel is the first free one again.
    const snd::Channel next = system.playSound(shortOnce, group, false);
    EXPECT_EQ(next.Slot(), effect.Slot());
}
