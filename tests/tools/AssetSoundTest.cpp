// Every generated sound decodes with SDL2_mixer, is not silent, and is as long
// as the manifest says; loops last at least ten seconds.

#include "tools/assetgen/Manifest.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using namespace ASSETGEN;

namespace {

const fs::path kAssets = fs::path(MG_SOURCE_DIR) / "Assets";
const int kRate = 44100;

class AssetSound : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A driver set in the environment wins; otherwise SDL's dummy driver lets the test run
        // without a sound card.
        if (!std::getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        // SDL_mixer converts each loaded file to the format opened here, which is why Decode can
        // read stereo Sint16 samples at kRate.
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite()
    {
        // The mixer closes before SDL itself, in reverse order of the set-up.
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
};

struct Decoded {
    float seconds = 0, rms = 0, peak = 0;
};

Decoded Decode(const SoundEntry& e)
{
    Decoded d;
    Mix_Chunk* chunk = Mix_LoadWAV((kAssets / e.RelativePath()).string().c_str());
    // An unreadable file yields a length of 0, which the first test reports as a failure.
    if (!chunk) return d;
    const Sint16* s = reinterpret_cast<const Sint16*>(chunk->abuf);
    const size_t n = chunk->alen / sizeof(Sint16);
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const float v = float(s[i]) / 32768.0f;
        sum += double(v) * v;
        d.peak = std::max(d.peak, std::fabs(v));
    }
    // n counts both channels, so 88200 samples make one second.
    d.seconds = float(n) / float(kRate * 2);
    d.rms = n ? float(std::sqrt(sum / double(n))) : 0.0f;
    Mix_FreeChunk(chunk);
    return d;
}

}  // namespace

TEST_F(AssetSound, EverySoundDecodesIsAudibleAndHasItsLength)
{
    for (const SoundEntry& e : Sounds()) {
        ASSERT_TRUE(fs::exists(kAssets / e.RelativePath())) << e.name;
        const Decoded d = Decode(e);
        ASSERT_GT(d.seconds, 0.0f) << e.name << ": " << Mix_GetError();
        // The allowance is 0.08 s plus 2 percent of the stated length: 0.28 s for a ten-second
        // loop.
        EXPECT_NEAR(d.seconds, e.seconds, 0.08f + e.seconds * 0.02f) << e.name;
        EXPECT_GT(d.peak, 0.2f) << e.name << " is too quiet";
        // A single click can pass the peak check, so the average level is checked too.
        EXPECT_GT(d.rms, 0.02f) << e.name << " is nearly silent";
        EXPECT_LT(d.peak, 1.0f) << e.name << " clips";
    }
}

TEST_F(AssetSound, LoopsLastTensOfSecondsAndEffectsStayShort)
{
    for (const SoundEntry& e : Sounds()) {
        const Decoded d = Decode(e);
        if (e.Loops()) {
            EXPECT_GE(d.seconds, 10.0f) << e.name;
        }
        if (e.kind == SoundKind::Effect || e.kind == SoundKind::Voice) {
            EXPECT_LT(d.seconds, 2.0f) << e.name;
        }
    }
}
