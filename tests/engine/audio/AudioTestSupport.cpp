/*
 * Builds a temporary tree of MP3 test tones, runs tests inside it and measures the loudness of
 * recorded output. The tree lives in a function-local static, so the first test to ask for it pays
 * for the encoding and later ones share the result. The fixture switches the working directory to
 * that tree and clears the shared engine log before a test, then switches back. Offsets taken with
 * FileBytes while sound is written can later be handed to MeasureLevel to pick out one stretch.
 */
#include "AudioTestSupport.h"

#include "engine/core/EngineLog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <thread>

namespace audiotest {

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
// 44100 * 2 * 2 = 176400 bytes for one second of 16-bit stereo.
constexpr double kBytesPerSecond = kRate * 2 /*channels*/ * 2 /*bytes*/;

// Writes the low `bytes` bytes, lowest first, whatever the host's byte order. `bytes` must not
// exceed 4, the width of the value being shifted.
void WriteLe(std::ofstream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A mono 16-bit WAV holding a sine tone at half of full scale.
void WriteToneWav(const fs::path& file, double seconds, double hz)
{
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes: 36 bytes of remaining header plus the
    // samples. A 0.2 s tone has 8820 frames, so 17640 data bytes and a size of 17676.
    WriteLe(out, 36 + frames * 2, 4);
    out.write("WAVEfmt ", 8);
    WriteLe(out, 16, 4);
    WriteLe(out, 1, 2);  // PCM
    WriteLe(out, 1, 2);  // mono
    WriteLe(out, kRate, 4);
    WriteLe(out, kRate * 2, 4);
    WriteLe(out, 2, 2);
    WriteLe(out, 16, 2);
    out.write("data", 4);
    WriteLe(out, frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double s = 0.5 * std::sin(2.0 * std::numbers::pi * hz * i / kRate);
        WriteLe(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0))), 2);
    }
}

void EncodeTone(const fs::path& mp3, double seconds, double hz)
{
    // The WAV sits beside the MP3 under the same name and is removed once encoding succeeds.
    const fs::path wav = fs::path(mp3).replace_extension(".wav");
    WriteToneWav(wav, seconds, hz);
    // The quotes keep a name with blanks, such as kBlankName, one shell argument.
    const std::string command = "lame --quiet -b 128 '" + wav.string() + "' '" + mp3.string() + "'";
    if (std::system(command.c_str()) != 0 || !fs::exists(mp3))
        throw std::runtime_error("could not run lame to make " + mp3.string());
    fs::remove(wav);
}

struct ScratchTree {
    fs::path root;

    ScratchTree()
    {
        // mkdtemp replaces the X's in place, so it needs a writable string, and the pattern holds
        // the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "mg_audio_XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        const fs::path audio = root / "Assets" / "Audio";
        fs::create_directories(audio);
        EncodeTone(audio / (std::string(kSfxTone) + ".mp3"), 0.2, 440.0);
        EncodeTone(audio / (std::string(kMusicTone) + ".mp3"), 0.2, 330.0);
        EncodeTone(audio / (std::string(kOtherTone) + ".mp3"), 0.2, 550.0);
        EncodeTone(audio / (std::string(kSfxLong) + ".mp3"), 1.5, 440.0);
        EncodeTone(audio / (std::string(kBlankName) + ".mp3"), 0.1, 660.0);
        EncodeTone(root / "Assets" / "SFX_Escape.mp3", 0.2, 440.0);
        std::ofstream(audio / (std::string(kNotAnMp3) + ".mp3")) << "not a sound\n";
    }
    ~ScratchTree()
    {
        // The error_code overload reports failure without throwing a filesystem error out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

}  // namespace

const fs::path& ToneAssetRoot()
{
    // Built once on the first call and destroyed at normal program exit. If the constructor
    // throws, the next call tries again.
    static const ScratchTree tree;
    return tree.root;
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : m_name(name)
{
    // The old value is copied before setenv, which may invalidate the pointer from getenv. An
    // empty m_old means the variable was not set, which differs from set to an empty string.
    if (const char* old = std::getenv(name)) m_old = old;
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
    if (m_old)
        setenv(m_name.c_str(), m_old->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

void AudioTest::SetUp()
{
    m_oldCwd = fs::current_path();
    fs::current_path(ToneAssetRoot());
    ENGINE::EngineLog.clear();
}

void AudioTest::TearDown() { fs::current_path(m_oldCwd); }

bool AudioTest::LogHas(std::string_view line) { return LogCount(line) > 0; }

int AudioTest::LogCount(std::string_view line)
{
    // Counts whole lines that match exactly; a line that merely contains the text does not count.
    return static_cast<int>(std::count(ENGINE::EngineLog.begin(), ENGINE::EngineLog.end(), line));
}

int AudioTest::LogCountStartingWith(std::string_view prefix)
{
    return static_cast<int>(std::count_if(ENGINE::EngineLog.begin(), ENGINE::EngineLog.end(),
                                          [&](const std::string& l) { return l.starts_with(prefix); }));
}

void AudioTest::Sleep(std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); }

std::uintmax_t FileBytes(const fs::path& file)
{
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // A missing file counts as 0 bytes, so this can be called before any output exists.
    return ec ? 0 : size;
}

Level MeasureLevel(const fs::path& file, std::uintmax_t from, std::uintmax_t to, std::chrono::milliseconds trim)
{
    const auto trimBytes = static_cast<std::uintmax_t>(kBytesPerSecond * trim.count() / 1000.0);
    // Clearing the low two bits rounds down to a whole stereo frame of 4 bytes, so left and right
    // stay paired. The default trim of 70 ms is 12348 bytes.
    from = (from + trimBytes) & ~std::uintmax_t{3};
    // The check keeps the unsigned subtraction from wrapping. A stretch shorter than both trims
    // ends up with to <= from and gives a zero level.
    to = to > trimBytes ? (to - trimBytes) & ~std::uintmax_t{3} : 0;
    Level level;
    if (to <= from) return level;

    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<std::int16_t> samples((to - from) / 2);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    // A file shorter than asked gives fewer samples; the rest of the buffer is dropped so its
    // zeros do not lower the RMS.
    samples.resize(static_cast<size_t>(in.gcount()) / 2);

    double sum = 0.0;
    for (const std::int16_t s : samples) {
        sum += double(s) * s;
        // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
        level.peak = std::max(level.peak, std::abs(int(s)));
    }
    level.samples = samples.size();
    level.rms = samples.empty() ? 0.0 : std::sqrt(sum / samples.size());
    return level;
}

}  // namespace audiotest
