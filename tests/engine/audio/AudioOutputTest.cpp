// Sound really reaches the output: SDL's disk driver writes the mixed stream
// (16-bit stereo) to a file in real time, and each test step's stretch of that
// file is measured.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundLib.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace ENGINE;
using namespace std::chrono_literals;
using audiotest::AudioTest;
using audiotest::Level;

namespace {

// Has to be long enough for each step to yield the more than 1000 samples that RunSteps asks for.
constexpr auto kStepTime = 300ms;
// The tones are at half of full scale: an RMS of about 11600 at full volume.
constexpr double kAudible = 3000.0;
// Largest sample value, on the 16-bit scale, that still counts as silence.
constexpr int kSilentPeak = 2;

// Points SDL at the disk driver before a test opens its output, so the audio system must be
// created in the test body, after SetUp. RunSteps then ties stretches of the growing file to the
// steps that produced them.
class AudioOutputTest : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        output = std::filesystem::absolute("disk_output.raw");
        // Bytes left from an earlier run would shift the file sizes that RunSteps uses as marks.
        std::filesystem::remove(output);
        driver.emplace("SDL_AUDIODRIVER", "disk");
        file.emplace("SDL_DISKAUDIOFILE", output.string());
    }
    void TearDown() override
    {
        file.reset();
        driver.reset();
        std::filesystem::remove(output);
        AudioTest::TearDown();
    }

    // Runs each step, then lets the output run for kStepTime; returns the
    // stretch of output each step produced. `close` shuts the output so the
    // file is complete.
    std::vector<Level> RunSteps(const std::vector<std::function<void()>>& steps, const std::function<void()>& close)
    {
        // Byte offsets into the output file: N steps give N + 1 marks, and stretch i lies between
        // marks i and i + 1.
        std::vector<std::uintmax_t> marks;
        for (const auto& step : steps) {
            step();
            // Marked after the step has returned, so what is written while it runs still belongs
            // to the stretch before.
            marks.push_back(audiotest::FileBytes(output));
            Sleep(kStepTime);
        }
        // The end mark is taken before close(), which keeps anything written during the shutdown
        // out of the last stretch.
        marks.push_back(audiotest::FileBytes(output));
        close();
        std::vector<Level> levels;
        for (size_t i = 0; i + 1 < marks.size(); ++i) {
            levels.push_back(audiotest::MeasureLevel(output, marks[i], marks[i + 1]));
            EXPECT_GT(levels.back().samples, 1000u) << "step " << i << " produced too little output";
        }
        return levels;
    }

    std::filesystem::path output;
    std::optional<audiotest::ScopedEnv> driver;
    std::optional<audiotest::ScopedEnv> file;
};

}  // namespace

TEST_F(AudioOutputTest, ChannelIsSilentUntilUnpausedAndWhilePaused)
{
    snd::System system;
    ASSERT_EQ(system.initialize(32), snd::OpenResult::Device);
    // Looping keeps the tone going through all four steps, so a quiet stretch comes from the pause
    // and not from the clip's end.
    snd::Sound* tone = system.createSound("Assets/Audio/SFX_Tone.mp3", snd::LoopNormal | snd::Mode2D);
    ASSERT_NE(tone, nullptr);
    snd::Channel channel;

    const auto levels = RunSteps({
                                     [&] { channel = system.playSound(tone, system.createChannelGroup(), true); },
                                     [&] { channel.setPaused(false); },
                                     [&] { channel.setPaused(true); },
                                     [&] { channel.setPaused(false); },
                                 },
                                 [&] { system.release(); });
    ASSERT_EQ(levels.size(), 4u);
    // Silence is judged by the peak, as an RMS over the whole stretch could hide a short click.
    EXPECT_LE(levels[0].peak, kSilentPeak) << "started paused: nothing may be heard";
    EXPECT_GT(levels[1].rms, kAudible);
    EXPECT_LE(levels[2].peak, kSilentPeak) << "paused";
    EXPECT_GT(levels[3].rms, kAudible);
}

TEST_F(AudioOutputTest, PlayingIsHeardMutedIsSilentAndLowerVolumeIsQuieter)
{
    AudioSystem audio;
    audio.CreateAudioManager();
    ASSERT_EQ(audio.AudioMgr->Output(), snd::OpenResult::Device);
    audio.LoadSound(audiotest::kSfxTone, true);
    // Captured by reference: the first step fills it in and the later steps use it, so the order
    // of the steps matters.
    int id = -1;

    const auto levels = RunSteps({
                                     [&] { id = audio.PlaySound(audiotest::kSfxTone); },
                                     [&] { audio.AudioMgr->MuteHeldChannel(0); },
                                     [&] { audio.AudioMgr->UnmuteAllChannels(); },
                                     [&] { audio.SetChannelVolume(id, -12.0f); },  // a quarter
                                     [&] { audio.StopChannel(id); },
                                 },
                                 [&] { audio.ReleaseAudioManager(); });
    ASSERT_EQ(levels.size(), 5u);
    EXPECT_GT(levels[0].rms, kAudible);
    EXPECT_LE(levels[1].peak, kSilentPeak) << "muted";
    EXPECT_NEAR(levels[2].rms, levels[0].rms, levels[0].rms * 0.1) << "un-muted at the volume it had";
    // -12 dB is 10^(-12/20), about 0.25 of the first level. From an RMS of 11600 that gives about
    // 2900, which is below kAudible, so the bounds are relative: 0.15 to 0.35.
    EXPECT_GT(levels[3].rms, levels[0].rms * 0.15);
    EXPECT_LT(levels[3].rms, levels[0].rms * 0.35);
    EXPECT_LE(levels[4].peak, kSilentPeak) << "stopped";
}

TEST_F(AudioOutputTest, CategoryVolumeSetsTheLevelASoundStartsAt)
{
    AudioSystem audio;
    audio.CreateAudioManager();
    audio.LoadSound(audiotest::kMusicTone, true);
    int loud = -1;

    const auto levels = RunSteps({
                                     [&] { loud = audio.PlaySound(audiotest::kMusicTone); },
                                     [&] {
                                         // The first tone must stop before the second starts, or
                                         // the two would be mixed and the level would not show the
                                         // new volume alone.
                                         audio.StopChannel(loud);
                                         audio.m_musicVolume = 0.5f;
                                         audio.PlaySound(audiotest::kMusicTone);
                                     },
                                 },
                                 [&] { audio.ReleaseAudioManager(); });
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_GT(levels[0].rms, kAudible);
    // Half the first level, give or take 0.08 of it: a ratio from 0.42 to 0.58 passes.
    EXPECT_NEAR(levels[1].rms, levels[0].rms * 0.5, levels[0].rms * 0.08);
}
