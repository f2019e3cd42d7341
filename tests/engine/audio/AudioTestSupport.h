#pragma once
// Shared by the audio tests: a scratch asset tree with MP3 tones made by `lame`
// (built once per test program), a fixture that runs each test inside it, and
// a reader for the disk driver's output (16-bit stereo).
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace audiotest {

// Sounds under Assets/Audio/ of the scratch tree. Tones are at half of full
// scale; SFX_Long lasts long enough to outlive any test step that needs it.
inline constexpr const char* kSfxTone = "SFX_Tone";                         // 0.2 s, 440 Hz
inline constexpr const char* kMusicTone = "Music_Tone";                     // 0.2 s, 330 Hz
inline constexpr const char* kOtherTone = "Other_Tone";                     // 0.2 s, 550 Hz
inline constexpr const char* kSfxLong = "SFX_Long";                         // 1.5 s, 440 Hz
inline constexpr const char* kBlankName = "SFX_N_KTK Sound effects_Jump1";  // 0.1 s
inline constexpr const char* kNotAnMp3 = "SFX_NotMp3";                      // a text file named .mp3
// Assets/SFX_Escape.mp3: a real MP3 one folder above Assets/Audio/.
inline constexpr const char* kEscapeName = "../SFX_Escape";

// The scratch tree's root (made on first use, removed at exit).
const std::filesystem::path& ToneAssetRoot();

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// Runs the test with the scratch tree as working directory and an empty log.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static bool LogHas(std::string_view line);
    static int LogCount(std::string_view line);
    static int LogCountStartingWith(std::string_view prefix);
    // Waits up to `limit` for `done` to hold; true when it did.
    template <class F>
    static bool WaitFor(F done, std::chrono::milliseconds limit = std::chrono::milliseconds(3000));
    static void Sleep(std::chrono::milliseconds ms);

private:
    std::filesystem::path m_oldCwd;
};

// An AudioTest with a started audio system (its manager made and released).
class StartedAudioTest : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        audio.CreateAudioManager();
    }
    void TearDown() override
    {
        audio.ReleaseAudioManager();
        AudioTest::TearDown();
    }

    ENGINE::AudioSystem audio;
};

// Loudness of one stretch of the disk driver's output.
struct Level {
    double rms = 0.0;
    int peak = 0;
    size_t samples = 0;
};

// Reads the disk driver's output file between byte offsets, dropping `trim` of
// sound at each end so mixing latency does not blur the stretches.
Level MeasureLevel(const std::filesystem::path& file, std::uintmax_t from, std::uintmax_t to,
                   std::chrono::milliseconds trim = std::chrono::milliseconds(70));

std::uintmax_t FileBytes(const std::filesystem::path& file);

template <class F>
bool AudioTest::WaitFor(F done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Sleep(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace audiotest
