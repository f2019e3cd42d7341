#include "tools/assetgen/Audio.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace ASSETGEN {

AudioClip Synthesize(const SoundEntry& e) {
    AudioClip c;
    const size_t n = size_t(e.seconds * 44100);
    c.samples.resize(n);
    for (size_t i = 0; i < n; ++i)
        c.samples[i] = 0.3f * std::sin(float(i) * 0.05f);
    return c;
}

bool WriteWav(const std::string& path, const AudioClip& clip) {
    std::ofstream f(path, std::ios::binary);
    auto u16 = [&](uint16_t v) { f.put(char(v & 255)); f.put(char(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(uint16_t(v & 0xffff)); u16(uint16_t(v >> 16)); };
    const uint32_t bytes = uint32_t(clip.samples.size() * 2);
    f.write("RIFF", 4); u32(36 + bytes); f.write("WAVE", 4);
    f.write("fmt ", 4); u32(16); u16(1); u16(uint16_t(clip.channels)); u32(uint32_t(clip.rate));
    u32(uint32_t(clip.rate * clip.channels * 2)); u16(uint16_t(clip.channels * 2)); u16(16);
    f.write("data", 4); u32(bytes);
    for (float s : clip.samples) {
        const float v = std::fmax(-1.0f, std::fmin(1.0f, s));
        u16(uint16_t(int16_t(std::lround(v * 32767.0f))));
    }
    return bool(f);
}

bool EncodeMp3(const std::string& wavPath, const std::string& mp3Path, const AudioClip& clip) {
    std::vector<std::string> args = {"lame", "--quiet", "--noreplaygain", "-b", clip.channels == 2 ? "128" : "96"};
    if (clip.channels == 1) {
        args.push_back("-m");
        args.push_back("m");
    }
    args.push_back(wavPath);
    args.push_back(mp3Path);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "lame", nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "mg_assetgen: cannot run lame (is the lame package installed?)\n");
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "mg_assetgen: lame failed on %s\n", wavPath.c_str());
        return false;
    }
    return true;
}

} // namespace ASSETGEN
