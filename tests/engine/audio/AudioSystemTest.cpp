/*
 * Covers the calls the game makes on the audio system: names turned into categories and file
 * paths, decibels into volumes, and sounds played, stopped, unloaded and set in volume by id.
 * PlaySound hands out an id and the manager keeps a record under it while the sound is held; a
 * sound that ends or is stopped keeps its record until the manager's Update. Many tests therefore
 * check the state once before Update and once after it. The log is part of the contract too, so
 * tests clear it before the calls whose messages they count.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineLog.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

using namespace ENGINE;
using namespace std::chrono_literals;
using audiotest::AudioTest;

namespace {

class AudioSystemTest : public audiotest::StartedAudioTest {
protected:
    // Throws when there is no record, which fails the test with a message instead of following a
    // null pointer; the ASSERT macros need a function that returns void. The reference points into
    // the manager's record, so don't keep it across an Update that may drop that record.
    const snd::Channel& ChannelOf(int id) const
    {
        const ChannelRecord* record = audio.AudioMgr->FindChannel(id);
        if (!record) throw std::runtime_error("no channel record for id " + std::to_string(id));
        return record->channel;
    }
};

}  // namespace

TEST(AudioSystemNames, CategoryIsTheExactPrefixBeforeTheFirstUnderscore)
{
    const struct {
        const char* name;
        SoundCategory category;
    } cases[] = {
        {"SFX_O_Click", SFX},  {"Music_Rock", Music},  {"Musical_x", Other}, {"EFX_O_Click", Other},
        {"music_Rock", Other}, {"Music", Other},  // no underscore
        {"SFX", Other},        {"_Music_Rock", Other}, {"Music_", Music},    {"SFX_N_KTK Sound effects_Jump1", SFX},
    };
    // The whole text before the first underscore has to match, case included: "Musical_x" gives
    // "Musical" and "_Music_Rock" gives an empty prefix, so both are Other. "Music_" is Music
    // although nothing follows.
    for (const auto& c : cases) EXPECT_EQ(AudioSystem::CategoryOf(c.name), c.category) << c.name;
}

TEST(AudioSystemNames, DecibelsAndLinearVolumesConvert)
{
    // The volume is 10^(dB / 20): -20 dB gives 0.1 and 30 dB gives 10^1.5, about 31.62. Values
    // above 1 are not cut off here.
    EXPECT_NEAR(AudioSystem::dbToVolume(-20.0f), 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(AudioSystem::dbToVolume(0.0f), 1.0f);
    EXPECT_NEAR(AudioSystem::dbToVolume(30.0f), 31.6227766f, 1e-4f);
    EXPECT_FLOAT_EQ(AudioSystem::VolumeTodb(1.0f), 0.0f);
    EXPECT_NEAR(AudioSystem::VolumeTodb(0.1f), -20.0f, 1e-5f);
    EXPECT_NEAR(AudioSystem::VolumeTodb(AudioSystem::dbToVolume(-7.5f)), -7.5f, 1e-5f);
}

TEST(AudioSystemNames, OnlyPlainNamesMapIntoTheAudioFolder)
{
    EngineLog.clear();
    EXPECT_EQ(AudioSystem::SoundPath("SFX_N_KTK Sound effects_Jump1", "X"),
              "Assets/Audio/SFX_N_KTK Sound effects_Jump1.mp3");
    // Either kind of slash, two dots in a row even without a slash, and an empty name are each
    // refused.
    for (const char* bad : {"../SFX_Tone", "Sub/SFX_Tone", "Sub\\SFX_Tone", "SFX..Tone", ""}) {
        EngineLog.clear();
        EXPECT_FALSE(AudioSystem::SoundPath(bad, "AudioSystem::LoadSound")) << bad;
        ASSERT_EQ(EngineLog.size(), 1u) << bad;
        // The second argument of SoundPath names the caller and opens the log line.
        EXPECT_EQ(EngineLog[0], "AudioSystem::LoadSound: refused sound name \"" + std::string(bad) + "\".");
    }
}

TEST_F(AudioSystemTest, MissingFileUsesUpAnIdAndLogsWhileIdsOnlyGrow)
{
    // A failed play still returns the next id rather than -1, so an id alone does not say that a
    // sound started.
    EXPECT_EQ(audio.PlaySound("SFX_Missing", 1.0f), 0);
    EXPECT_EQ(LogCount("PlaySound load fail."), 1);
    EXPECT_FALSE(audio.IsPlaying(0));
    EXPECT_EQ(audio.AudioMgr->HeldChannelCount(), 0);

    EXPECT_EQ(audio.PlaySound(audiotest::kSfxTone, 1.0f), 1);
    EXPECT_TRUE(audio.IsPlaying(1));

    // Not an MP3, and a missing file again: fresh ids, nothing held.
    EXPECT_EQ(audio.PlaySound(audiotest::kNotAnMp3, 1.0f), 2);
    EXPECT_EQ(audio.PlaySound("SFX_Missing", 1.0f), 3);
    EXPECT_EQ(LogCount("PlaySound load fail."), 3);
    EXPECT_EQ(audio.AudioMgr->HeldChannelCount(), 1);
    // Ids 0, 2 and 3 failed and left neither a channel nor a sound behind; the one entry is the
    // tone of id 1.
    EXPECT_EQ(audio.AudioMgr->Sounds().size(), 1u);
}

TEST_F(AudioSystemTest, RefusedNamesLoadNothingEvenWhenTheFileExists)
{
    audio.LoadSound(audiotest::kEscapeName, false);
    EXPECT_TRUE(LogHas("AudioSystem::LoadSound: refused sound name \"../SFX_Escape\"."));
    EXPECT_TRUE(audio.AudioMgr->Sounds().empty());

    EngineLog.clear();
    // A refused name goes on as a failed load: it uses up id 0 and logs both the refusal and the
    // load failure.
    EXPECT_EQ(audio.PlaySound(audiotest::kEscapeName), 0);
    EXPECT_TRUE(LogHas("AudioSystem::PlaySound: refused sound name \"../SFX_Escape\"."));
    EXPECT_TRUE(LogHas("PlaySound load fail."));
    EXPECT_EQ(audio.AudioMgr->HeldChannelCount(), 0);
}

TEST_F(AudioSystemTest, NeverLoadedNamePlaysOnceWithoutLoopingAndItsRecordLeaves)
{
    const int id = audio.PlaySound(audiotest::kBlankName);  // 0.1 s, blanks in the name
    EXPECT_TRUE(audio.IsPlaying(id));
    // PlaySound loaded the clip itself; sounds are kept under their full path, not under the bare
    // name.
    EXPECT_EQ(audio.AudioMgr->Sounds().count("Assets/Audio/SFX_N_KTK Sound effects_Jump1.mp3"), 1u);
    EXPECT_EQ(audio.AudioMgr->FindChannel(id)->category, SFX);

    EXPECT_TRUE(WaitFor([&] { return !audio.IsPlaying(id); }));
    EXPECT_EQ(audio.AudioMgr->HeldChannelCount(), 1);  // kept until the update
    audio.AudioMgr->Update();
    EXPECT_EQ(audio.AudioMgr->HeldChannelCount(), 0);
}

TEST_F(AudioSystemTest, LoopingClipPlaysOnUntilStoppedAndThenLeavesAtUpdate)
{
    EXPECT_EQ(audio.PlaySound("SFX_Nothing"), 0);  // an unknown id first
    EngineLog.clear();
    // Id 0 was handed out but has no record, and 77 was never handed out; both get the same
    // message.
    audio.StopChannel(0);
    audio.StopChannel(77);
    EXPECT_EQ(LogCount("Channel not found."), 2);

    audio.LoadSound(audiotest::kSfxTone, true);   // 0.2 s
    audio.LoadSound(audiotest::kSfxTone, false);  // already loaded: stays looping
    const int id = audio.PlaySound(audiotest::kSfxTone);
    // Ten waits of 100 ms make at least a second, about five lengths of the 0.2 s clip, with an
    // Update after each wait that would drop it had it ended.
    for (int i = 0; i < 10; ++i) {
        Sleep(100ms);
        audio.AudioMgr->Update();
    }
    EXPECT_TRUE(audio.IsPlaying(id));
    EXPECT_EQ(audio.AudioMgr->HeldChannelCount(), 1);

    EngineLog.clear();
    audio.StopChannel(id);
    // Stopping a held channel logs nothing; the same call logs once Update has dropped the record,
    // as the end of this test shows.
    EXPECT_TRUE(EngineLog.empty());
    EXPECT_FALSE(audio.IsPlaying(id));
    EXPECT_EQ(audio.AudioMgr->HeldChannelCount(), 1);
    audio.AudioMgr->Update();
    EXPECT_EQ(audio.AudioMgr->HeldChannelCount(), 0);
    audio.StopChannel(id);
    EXPECT_EQ(LogCount("Channel not found."), 1);
}

TEST_F(AudioSystemTest, StaleIdNeverTouchesTheSoundThatReusedItsChannel)
{
    audio.LoadSound(audiotest::kSfxTone, true);
    audio.LoadSound(audiotest::kMusicTone, true);
    const int old = audio.PlaySound(audiotest::kSfxTone);
    audio.StopChannel(old);  // its record stays until the update
    const int fresh = audio.PlaySound(audiotest::kMusicTone);
    // The case under test: two ids whose records name the same mixer slot. If the slots differed,
    // the checks below would prove nothing.
    ASSERT_EQ(ChannelOf(old).Slot(), ChannelOf(fresh).Slot());

    EXPECT_FALSE(audio.IsPlaying(old));
    EXPECT_TRUE(audio.IsPlaying(fresh));
    EngineLog.clear();
    // -40 dB is a volume of 0.01. If it reached the slot by way of the old id, the fresh sound
    // would no longer be at 1.0.
    audio.SetChannelVolume(old, -40.0f);
    audio.StopChannel(old);
    // The old id still has its record, so these calls do nothing and log nothing.
    EXPECT_TRUE(EngineLog.empty());
    EXPECT_TRUE(audio.IsPlaying(fresh));
    EXPECT_FLOAT_EQ(ChannelOf(fresh).getVolume(), 1.0f);

    audio.AudioMgr->Update();
    EXPECT_EQ(audio.AudioMgr->FindChannel(old), nullptr);
    EXPECT_NE(audio.AudioMgr->FindChannel(fresh), nullptr);
}

TEST_F(AudioSystemTest, CategoryVolumesReachChannelsStartedAfterwards)
{
    for (const char* name : {audiotest::kSfxTone, audiotest::kMusicTone, audiotest::kOtherTone})
        audio.LoadSound(name, true);
    audio.m_sfxVolume = 0.4f;
    audio.m_musicVolume = 0.6f;
    const int sfx = audio.PlaySound(audiotest::kSfxTone, 0.9f);  // the float is not used
    const int music = audio.PlaySound(audiotest::kMusicTone);
    const int other = audio.PlaySound(audiotest::kOtherTone);
    // The category's volume decides, not the 0.9 passed to PlaySound.
    EXPECT_FLOAT_EQ(ChannelOf(sfx).getVolume(), 0.4f);
    EXPECT_FLOAT_EQ(ChannelOf(music).getVolume(), 0.6f);
    EXPECT_FLOAT_EQ(ChannelOf(other).getVolume(), 1.0f);

    audio.m_sfxVolume = 0.2f;  // only new channels take it
    const int sfx2 = audio.PlaySound(audiotest::kSfxTone);
    EXPECT_FLOAT_EQ(ChannelOf(sfx).getVolume(), 0.4f);
    EXPECT_FLOAT_EQ(ChannelOf(sfx2).getVolume(), 0.2f);

    // Unlike setting m_sfxVolume, this changes the channels already playing, and just those of its
    // category.
    audio.AudioMgr->SetCategoryVolume(SFX, 0.8f);  // as the options screen does
    EXPECT_FLOAT_EQ(ChannelOf(sfx).getVolume(), 0.8f);
    EXPECT_FLOAT_EQ(ChannelOf(sfx2).getVolume(), 0.8f);
    EXPECT_FLOAT_EQ(ChannelOf(music).getVolume(), 0.6f);
    EXPECT_FLOAT_EQ(ChannelOf(other).getVolume(), 1.0f);

    audio.SetChannelVolume(music, -20.0f);
    EXPECT_NEAR(ChannelOf(music).getVolume(), 0.1f, 1e-6f);
    audio.SetChannelVolume(other, 30.0f);  // above full: the mixer plays it at full
    // 30 dB is stored as a volume of about 31.6, so the values are compared after conversion to
    // the mixer's scale, where anything above full ends up at full.
    EXPECT_EQ(snd::ToMixerVolume(ChannelOf(other).getVolume()), snd::ToMixerVolume(1.0f));
}

TEST_F(AudioSystemTest, UnloadAndStopAllStopChannelsWhoseRecordsLeaveAtUpdate)
{
    audio.LoadSound(audiotest::kSfxTone, true);
    audio.LoadSound(audiotest::kMusicTone, true);
    const int a = audio.PlaySound(audiotest::kSfxTone);
    const int b = audio.PlaySound(audiotest::kSfxTone);
    const int c = audio.PlaySound(audiotest::kMusicTone);

    // Unloading stops both channels playing the sound and removes the sound at once, while their
    // records wait for Update.
    audio.UnloadSound(audiotest::kSfxTone);
    audio.UnloadSound("SFX_NeverLoaded");  // nothing
    EXPECT_FALSE(audio.IsPlaying(a));
    EXPECT_FALSE(audio.IsPlaying(b));
    EXPECT_TRUE(audio.IsPlaying(c));
    EXPECT_EQ(audio.AudioMgr->Sounds().size(), 1u);
    EXPECT_EQ(audio.AudioMgr->HeldChannelCount(), 3);
    audio.AudioMgr->Update();
    EXPECT_EQ(audio.AudioMgr->HeldChannelCount(), 1);

    audio.StopAllChannel();
    EXPECT_FALSE(audio.IsPlaying(c));
    audio.AudioMgr->Update();
    EXPECT_EQ(audio.AudioMgr->HeldChannelCount(), 0);
}

TEST_F(AudioSystemTest, WithoutAManagerEveryCallLogsOrAnswersFalse)
{
    audio.ReleaseAudioManager();
    EngineLog.clear();
    EXPECT_EQ(audio.PlaySound(audiotest::kSfxTone), -1);
    EXPECT_FALSE(audio.IsPlaying(0));
    audio.LoadSound(audiotest::kSfxTone, true);
    audio.UnloadSound(audiotest::kSfxTone);
    audio.StopChannel(0);
    audio.StopAllChannel();
    audio.SetChannelVolume(0, 0.0f);
    // Seven calls, six messages: IsPlaying just answers false, and PlaySound returns -1 here
    // instead of using up an id.
    EXPECT_EQ(LogCountStartingWith("AudioSystem::"), 6);
    EXPECT_TRUE(LogHas("AudioSystem::PlaySound: no audio manager."));

    audio.CreateAudioManager();  // a new manager counts ids from 0 again
    EXPECT_EQ(audio.PlaySound(audiotest::kSfxTone), 0);
}
