/*
 * Checks how the audio manager looks after the channels it holds: muting them by position,
 * dropping finished ones, sharing out a fixed number of channels, and choosing an output driver.
 * The first three tests start clips through the fixture's audio system, then watch what becomes of
 * their channels. A record can outlive its sound, because it leaves in Update and not when the
 * sound ends. The last test builds audio systems of its own, since the driver name has to be in
 * the environment before a manager is created.
 */
#include "engine/audio/AudioManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineLog.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

using namespace ENGINE;
using audiotest::AudioTest;

namespace {

class AudioManagerTest : public audiotest::StartedAudioTest {};

}  // namespace

TEST_F(AudioManagerTest, ShellMutesEachHeldChannelAndUnmutesThemAll)
{
    AudioManager& mgr = *audio.AudioMgr;
    EXPECT_EQ(mgr.HeldChannelCount(), 0);  // nothing to mute: the shell does not minimise

    audio.LoadSound(audiotest::kSfxTone, true);
    audio.LoadSound(audiotest::kMusicTone, true);
    audio.m_musicVolume = 0.5f;
    audio.PlaySound(audiotest::kSfxTone);
    audio.PlaySound(audiotest::kMusicTone);
    ASSERT_EQ(mgr.HeldChannelCount(), 2);

    // MuteHeldChannel takes a position from 0 to HeldChannelCount() - 1, not a channel id. Muting
    // removes no record, so the count stays at 2 while the loop runs.
    for (int k = 0; k < mgr.HeldChannelCount(); ++k) mgr.MuteHeldChannel(k);
    mgr.MuteHeldChannel(2);  // out of range: nothing
    mgr.MuteHeldChannel(-1);
    for (const auto& [id, record] : mgr.Channels()) {
        EXPECT_TRUE(record.channel.getMute()) << id;
        EXPECT_TRUE(record.channel.isPlaying()) << id;  // silent, still running
    }
    // Ids start at 0, so the second sound played, the music, has id 1; it started at the 0.5 set
    // above.
    EXPECT_FLOAT_EQ(mgr.Channels().at(1).channel.getVolume(), 0.5f);  // volume kept

    mgr.Update();
    EXPECT_EQ(mgr.HeldChannelCount(), 2);  // a muted channel is not dropped
    mgr.UnmuteAllChannels();
    for (const auto& [id, record] : mgr.Channels()) EXPECT_FALSE(record.channel.getMute()) << id;
    EXPECT_FLOAT_EQ(mgr.Channels().at(1).channel.getVolume(), 0.5f);
}

TEST_F(AudioManagerTest, UpdateDropsOnlyTheRecordsOfSilentChannels)
{
    AudioManager& mgr = *audio.AudioMgr;
    audio.LoadSound(audiotest::kSfxTone, true);
    const int loop = audio.PlaySound(audiotest::kSfxTone);
    const int once = audio.PlaySound(audiotest::kBlankName);  // 0.1 s
    const int stopped = audio.PlaySound(audiotest::kMusicTone);
    audio.StopChannel(stopped);

    // Just the 0.1 s clip has to run out here: the looping one does not end by itself, and the
    // third was stopped above.
    ASSERT_TRUE(WaitFor([&] { return !audio.IsPlaying(once); }));
    mgr.Update();
    EXPECT_NE(mgr.FindChannel(loop), nullptr);
    EXPECT_EQ(mgr.FindChannel(once), nullptr);
    EXPECT_EQ(mgr.FindChannel(stopped), nullptr);
    EXPECT_EQ(mgr.HeldChannelCount(), 1);
}

TEST_F(AudioManagerTest, HoldsThirtyTwoSoundsAtOnce)
{
    // The 33rd takes the oldest non-looping channel.
    for (int i = 0; i < 33; ++i) audio.PlaySound(audiotest::kSfxLong);
    // 33 clips on 32 channels have the ids 0 to 32; id 0 is the oldest and gives way.
    EXPECT_FALSE(audio.IsPlaying(0));
    for (int i = 1; i < 33; ++i) EXPECT_TRUE(audio.IsPlaying(i)) << i;
}

using AudioManagerNoDevice = AudioTest;

TEST_F(AudioManagerNoDevice, UnavailableDriverFallsBackToDummyWithOneLogLine)
{
    {
        const audiotest::ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
        AudioSystem audio;
        audio.CreateAudioManager();
        EXPECT_EQ(audio.AudioMgr->Output(), snd::OpenResult::DummyDriver);
        EXPECT_EQ(LogCountStartingWith("AudioManager::AudioManager: no audio device ("), 1);
        EXPECT_EQ(EngineLog.size(), 1u);

        // The same logic on the dummy driver: ids, records, channels that play.
        audio.LoadSound(audiotest::kSfxTone, true);
        EXPECT_EQ(audio.PlaySound(audiotest::kSfxTone), 0);
        EXPECT_EQ(audio.PlaySound(audiotest::kSfxTone), 1);
        EXPECT_TRUE(audio.IsPlaying(0));
        EXPECT_TRUE(audio.IsPlaying(1));
        audio.AudioMgr->Update();
        EXPECT_EQ(audio.AudioMgr->HeldChannelCount(), 2);
        audio.ReleaseAudioManager();
    }

    // The fallback does not outlive its manager: the next one opens the driver
    // that is configured again.
    EngineLog.clear();
    const audiotest::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    AudioSystem audio;
    audio.CreateAudioManager();
    // Asking for the dummy driver by name reports Device; DummyDriver is reported when it stands
    // in for a driver that would not open.
    EXPECT_EQ(audio.AudioMgr->Output(), snd::OpenResult::Device);
    EXPECT_TRUE(EngineLog.empty());
}
