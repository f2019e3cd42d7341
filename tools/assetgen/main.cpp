// mg_assetgen: draws every texture and synthesises every sound of the manifest
// into Assets/Arts and Assets/Audio. The build runs it before the game and the
// tests; it does nothing when the stamp says the outputs are already there.
//
//   mg_assetgen --assets DIR [--fingerprint FILE...]   generate (when stale)
//   mg_assetgen --assets DIR --force                   generate everything
//   mg_assetgen --assets DIR --only NAME               one texture or sound
//   mg_assetgen --list                                 print the manifest

#include "tools/assetgen/Audio.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/Painters.h"

#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace ASSETGEN;

namespace {

// Bump when the output format changes without a source change.
const char* kFormatVersion = "assetgen-1";

// Filled by ParseArgs alone. An empty assets path is accepted only together with list, and an
// empty only means the whole manifest.
struct Options {
    fs::path assets;
    std::vector<std::string> fingerprintFiles;
    std::string only;
    bool force = false;
    bool list = false;
};

// Folds the format version and the given files into one 64-bit value, returned as 16 hex digits.
// main compares it with the first line of the stamp to decide whether the outputs are stale.
std::string Fingerprint(const Options& opt)
{
    uint64_t h = HashText(kFormatVersion);
    std::vector<std::string> files = opt.fingerprintFiles;
    // The hash chain depends on order, so sorting makes the result independent of the order of the
    // arguments.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        // Only the file name goes in, not its directory, so the same sources in another checkout
        // give the same value. Multiplying before the xor makes each step depend on all the files
        // before it.
        h = h * 1099511628211ull ^ HashText(fs::path(f).filename().string() + "\n" + ss.str());
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// Moves a finished temporary over its target. Both callers put the temporary beside the target, so
// the rename stays in one folder and a half-written file never appears under the final name. On
// failure the temporary is deleted and the old target is left alone.
bool ReplaceFile(const fs::path& tmp, const fs::path& target)
{
    std::error_code ec;
    fs::rename(tmp, target, ec);
    if (ec) {
        std::fprintf(stderr, "mg_assetgen: cannot write %s: %s\n", target.string().c_str(), ec.message().c_str());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// A Windows cursor file: one 32-bit image with its hot spot at the leaf's tip.
bool WriteCursor(const fs::path& path, const Canvas& cv)
{
    const int w = cv.W(), h = cv.H();
    const std::vector<uint8_t> rgba = cv.ToRgba8();
    std::vector<uint8_t> out;
    auto u8 = [&](unsigned v) { out.push_back(uint8_t(v)); };
    // Writes the low byte first, as the format demands, whatever the byte order of the host.
    auto u16 = [&](unsigned v) {
        u8(v & 255);
        u8((v >> 8) & 255);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    // Mask rows hold one bit per pixel, padded to a multiple of 4 bytes: a width of 32 gives 4
    // bytes, a width of 33 gives 8.
    const uint32_t maskRow = uint32_t(((w + 31) / 32) * 4);
    // Header, colour pixels and mask together. A 32x32 cursor takes 40 + 4096 + 128 = 4264 bytes.
    const uint32_t imageBytes = 40 + uint32_t(w * h * 4) + maskRow * uint32_t(h);
    u16(0);
    u16(2);
    u16(1);  // ICONDIR: cursor, one image
    // The size fields are one byte each, so 256 is stored as 0, which the format reads as 256.
    u8(unsigned(w & 255));
    u8(unsigned(h & 255));
    u8(0);
    u8(0);
    u16(2);
    u16(2);  // hot spot
    u32(imageBytes);
    // Offset of the image data: the 6-byte directory plus its single 16-byte entry.
    u32(6 + 16);
    u32(40);
    u32(uint32_t(w));
    u32(uint32_t(h * 2));  // BITMAPINFOHEADER (height counts the mask)
    u16(1);
    u16(32);
    u32(0);
    u32(uint32_t(w * h * 4));
    u32(0);
    u32(0);
    u32(0);
    u32(0);
    for (int y = h - 1; y >= 0; --y)  // bottom-up BGRA
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            u8(p[2]);
            u8(p[1]);
            u8(p[0]);
            u8(p[3]);
        }
    for (int y = h - 1; y >= 0; --y)  // AND mask: 1 where transparent
        for (uint32_t byte = 0; byte < maskRow; ++byte) {
            unsigned bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = int(byte) * 8 + bit;
                // Columns beyond the width are padding and count as transparent. They are tested
                // first, so the pixel lookup never runs past the end of a row. Other pixels are
                // transparent when their alpha is below 128.
                const bool clear = x >= w || rgba[(size_t(y) * w + x) * 4 + 3] < 128;
                // The leftmost pixel takes the highest bit: x = 0 sets bit 7 of the first byte and
                // x = 9 sets bit 6 of the second.
                bits |= (clear ? 1u : 0u) << (7 - bit);
            }
            u8(bits);
        }
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return bool(f);
}

// Paints one entry in memory, writes it to a temporary and swaps that into place. It runs on
// several threads at once, each with its own canvas and target.
bool MakeTexture(const TextureEntry& e, const fs::path& assets)
{
    const fs::path target = assets / e.RelativePath();
    // The suffix follows the full name, as in leaf.png.tmp, so RemoveStrays can recognise a
    // leftover by its last extension.
    const fs::path tmp = target.string() + ".tmp";
    Canvas cv(e.Width(), e.Height());
    PaintTexture(e, cv);
    bool ok = false;
    if (e.extension == ".cur") {
        ok = WriteCursor(tmp, cv);
    } else {
        const std::vector<uint8_t> rgba = cv.ToRgba8();
        ok = stbi_write_png(tmp.string().c_str(), cv.W(), cv.H(), 4, rgba.data(), cv.W() * 4) != 0;
    }
    if (!ok) {
        std::fprintf(stderr, "mg_assetgen: failed to write %s\n", target.string().c_str());
        return false;
    }
    return ReplaceFile(tmp, target);
}

// Goes through an intermediate WAV in the scratch folder, which EncodeMp3 turns into the temporary
// beside the target. The scratch folder must exist until all the workers are done.
bool MakeSound(const SoundEntry& e, const fs::path& assets, const fs::path& scratch)
{
    const AudioClip clip = Synthesize(e);
    const fs::path target = assets / e.RelativePath();
    // Hashing the name gives a flat file name, so a name with a slash in it needs no subfolder in
    // scratch.
    const fs::path wav = scratch / (std::to_string(HashText(e.name)) + ".wav");
    const fs::path tmp = target.string() + ".tmp";
    // The encoder runs only if the WAV was written.
    bool ok = WriteWav(wav.string(), clip) && EncodeMp3(wav.string(), tmp.string(), clip);
    std::error_code ec;
    fs::remove(wav, ec);
    if (!ok) {
        std::fprintf(stderr, "mg_assetgen: failed to make %s\n", target.string().c_str());
        fs::remove(tmp, ec);
        return false;
    }
    return ReplaceFile(tmp, target);
}

// Checks presence only. Whether the contents are current is decided by the stamp.
bool AllOutputsExist(const fs::path& assets)
{
    for (const TextureEntry& e : Textures())
        if (!fs::exists(assets / e.RelativePath())) return false;
    for (const SoundEntry& e : Sounds())
        if (!fs::exists(assets / e.RelativePath())) return false;
    return true;
}

// Removes generated-looking files that the manifest no longer names, so the
// folders hold exactly the table (the game loads whole folders).
void RemoveStrays(const fs::path& assets)
{
    std::set<fs::path> keep;
    for (const TextureEntry& e : Textures()) keep.insert((assets / e.RelativePath()).lexically_normal());
    for (const SoundEntry& e : Sounds()) keep.insert((assets / e.RelativePath()).lexically_normal());
    for (const char* root : {"Arts", "Audio"}) {
        std::error_code ec;
        if (!fs::exists(assets / root)) continue;
        // Collected first and deleted after the walk, because removing files during a directory
        // iteration may or may not show up in it.
        std::vector<fs::path> strays;
        for (const auto& entry : fs::recursive_directory_iterator(assets / root, ec)) {
            if (!entry.is_regular_file()) continue;
            const std::string ext = entry.path().extension().string();
            // Files with other extensions are left alone. That includes the stamp in Arts, whose
            // name starts with its only dot and so has no extension.
            const bool ours = ext == ".png" || ext == ".mp3" || ext == ".cur" || ext == ".tmp";
            if (ours && !keep.count(entry.path().lexically_normal())) strays.push_back(entry.path());
        }
        for (const fs::path& p : strays) fs::remove(p, ec);
    }
}

void PrintManifest()
{
    std::printf("%-36s %-30s %9s %7s %6s\n", "texture", "folder (Assets/Arts/)", "size", "grid", "frames");
    for (const TextureEntry& e : Textures()) {
        char size[32], grid[32];
        std::snprintf(size, sizeof size, "%dx%d", e.Width(), e.Height());
        // Columns x rows, then the number of missing cells: 4x2-1 is four columns and two rows,
        // less one.
        std::snprintf(grid, sizeof grid, "%dx%d-%d", e.cols, e.rows, e.missing);
        std::printf("%-36s %-30s %9s %7s %6d\n", (e.name + e.extension).c_str(), e.folder.c_str(), size, grid,
                    e.Frames());
    }
    // Indexed by the numeric value of the entry's kind, so the order must follow that enum, and a
    // new kind needs a name here.
    const char* kinds[] = {"effect", "voice", "loop", "music", "jingle"};
    std::printf("\n%-40s %-8s %s\n", "sound (Assets/Audio/, .mp3)", "kind", "seconds");
    for (const SoundEntry& e : Sounds())
        std::printf("%-40s %-8s %.2f\n", e.name.c_str(), kinds[int(e.kind)], double(e.seconds));
}

// Returns false on an unknown argument, or when there is neither a folder nor --list. An --assets
// or --only in last place has no value and is reported as unknown.
bool ParseArgs(int argc, char** argv, Options& opt)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc)
            opt.assets = argv[++i];
        else if (a == "--only" && i + 1 < argc)
            opt.only = argv[++i];
        else if (a == "--force")
            opt.force = true;
        else if (a == "--list")
            opt.list = true;
        else if (a == "--fingerprint") {
            // Takes every argument up to the next one starting with two dashes, so "--fingerprint
            // a.cpp b.cpp --force" collects two files.
            while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0)
                opt.fingerprintFiles.push_back(argv[++i]);
        } else {
            std::fprintf(stderr, "mg_assetgen: unknown argument %s\n", a.c_str());
            return false;
        }
    }
    return opt.list || !opt.assets.empty();
}

}  // namespace

// Exits with 0 on success or when up to date, 1 when an output failed or no name matched, and 2 on
// bad arguments.
int main(int argc, char** argv)
{
    Options opt;
    if (!ParseArgs(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: mg_assetgen --assets DIR [--force] [--only NAME] [--fingerprint FILE...] | --list\n");
        return 2;
    }
    if (opt.list) {
        PrintManifest();
        return 0;
    }
    const fs::path stamp = opt.assets / "Arts" / ".generated";
    const std::string fingerprint = Fingerprint(opt);
    std::error_code ec;
    if (opt.only.empty() && !opt.force && AllOutputsExist(opt.assets)) {
        std::ifstream in(stamp);
        std::string old;
        // With no stamp the string stays empty and cannot equal the 16 digits, so generation goes
        // ahead.
        std::getline(in, old);
        if (old == fingerprint) {
            // Up to date. The build compares the stamp's time with the
            // generator's, so a relinked generator must not run again next time.
            fs::last_write_time(stamp, fs::file_time_type::clock::now(), ec);
            return 0;
        }
    }

    const auto start = std::chrono::steady_clock::now();
    for (const TextureEntry& e : Textures()) fs::create_directories((opt.assets / e.RelativePath()).parent_path(), ec);
    fs::create_directories(opt.assets / "Audio", ec);
    const fs::path scratch = fs::temp_directory_path() / ("mg_assetgen_" + std::to_string(::getpid()));
    fs::create_directories(scratch, ec);
    // Dropped before any output changes, so an interrupted or failed run is not taken for a
    // complete one. A run with --only does not write it back, so the next plain run generates
    // everything.
    fs::remove(stamp, ec);
    // Must come before the workers start, since it also deletes .tmp files, which they are about
    // to create.
    if (opt.only.empty()) RemoveStrays(opt.assets);

    // Jobs, the slowest first so the threads finish together.
    struct Job {
        // Exactly one of tex and snd is set. Both point into the manifest lists, which therefore
        // have to outlive the thread pool.
        const TextureEntry* tex;
        const SoundEntry* snd;
        double cost;
    };
    std::vector<Job> jobs;
    for (const TextureEntry& e : Textures())
        if (opt.only.empty() || opt.only == e.name)
            jobs.push_back({&e, nullptr, double(e.Width()) * e.Height() + 20000.0 * e.Frames()});
    for (const SoundEntry& e : Sounds())
        if (opt.only.empty() || opt.only == e.name) jobs.push_back({nullptr, &e, double(e.seconds) * 3.0e6});
    if (jobs.empty()) {
        std::fprintf(stderr, "mg_assetgen: nothing is named %s\n", opt.only.c_str());
        return 1;
    }
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.cost > b.cost; });

    // A global of the image library, set before the threads start so that they only read it.
    stbi_write_png_compression_level = 6;
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    // hardware_concurrency may return 0 when the count is unknown, so at least one thread is
    // forced. The upper limit is 16.
    const unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // The atomic increment hands each index to one thread only, so the job list needs no
            // lock. A thread ends when its index is past the end.
            for (size_t i = next++; i < jobs.size(); i = next++) {
                const bool ok =
                    jobs[i].tex ? MakeTexture(*jobs[i].tex, opt.assets) : MakeSound(*jobs[i].snd, opt.assets, scratch);
                if (!ok) ++failures;
            }
        });
    for (std::thread& t : pool) t.join();
    fs::remove_all(scratch, ec);

    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (failures > 0) {
        std::fprintf(stderr, "mg_assetgen: %d of %zu outputs failed\n", failures.load(), jobs.size());
        return 1;
    }
    // Reached only without failures, and written only after a full run, so a matching stamp
    // vouches for the whole manifest.
    if (opt.only.empty()) {
        std::ofstream out(stamp);
        out << fingerprint << "\n";
    }
    std::printf("mg_assetgen: wrote %zu files into %s in %.1f s\n", jobs.size(), opt.assets.string().c_str(), secs);
    return 0;
}
