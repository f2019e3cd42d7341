// The sanitizer build's leak suppressions (tests/lsan.supp) hide what SDL2,
// SDL2_mixer and LuaJIT leave behind by themselves at exit, never a sound, an
// audio stream or a Lua state that we made and forgot: a child process leaks
// one of each and LeakSanitizer, with the project's suppressions, reports all
// three.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <lua.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define MG_HAS_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MG_HAS_LEAK_CHECK 1
#endif
#endif

#ifdef MG_HAS_LEAK_CHECK
namespace {

constexpr const char* kChildVariable = "MG_LEAK_SUPPRESSIONS_CHILD";

// LuaJIT's own allocator maps its memory outside LeakSanitizer's sight; a
// state on the C heap is one the checker can see.
void* HeapAllocator(void*, void* block, size_t, size_t size)
{
    if (size == 0) {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, size);
}

// What the child forgets, one function each, so the report names them; each
// pointer dies in a volatile store so nothing keeps it reachable.
void* volatile lost = nullptr;

[[gnu::noinline]] void LeakChunk()
{
    static Uint8 silence[4096] = {};
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 512) == 0) lost = Mix_QuickLoad_RAW(silence, sizeof silence);
}

[[gnu::noinline]] void LeakAudioStream() { lost = SDL_NewAudioStream(AUDIO_S16SYS, 2, 22050, AUDIO_F32SYS, 2, 48000); }

[[gnu::noinline]] void LeakLuaState() { lost = lua_newstate(HeapAllocator, nullptr); }

}  // namespace
#endif

TEST(LeakSuppressions, OurOwnLeaksInSdlMixerAndLuaJitAreReported)
{
#ifndef MG_HAS_LEAK_CHECK
    GTEST_SKIP() << "LeakSanitizer runs in the sanitizer build only";
#else
    if (std::getenv(kChildVariable)) {
        SDL_Init(SDL_INIT_AUDIO);
        LeakChunk();
        LeakAudioStream();
        LeakLuaState();
        lost = nullptr;
        return;  // LeakSanitizer reports at exit
    }
    const std::filesystem::path report =
        std::filesystem::temp_directory_path() / ("marrowgale-leaks-" + std::to_string(getpid()) + ".txt");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) _exit(90);
        dup2(fd, STDERR_FILENO);
        dup2(fd, STDOUT_FILENO);
        setenv(kChildVariable, "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string suppressions = std::string(MG_SOURCE_DIR) + "/tests/lsan.supp";
        setenv("LSAN_OPTIONS", ("suppressions=" + suppressions + ":print_suppressions=0").c_str(), 1);
        // The libraries have no frame pointers: the slow unwinder names the functions.
        setenv("ASAN_OPTIONS", "detect_leaks=1:halt_on_error=1:abort_on_error=0:fast_unwind_on_malloc=0", 1);
        execl("/proc/self/exe", "/proc/self/exe", "--gtest_filter=LeakSuppressions.*", static_cast<char*>(nullptr));
        _exit(91);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(report);
    const std::string out = text.str();

    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_NE(WEXITSTATUS(status), 0) << "LeakSanitizer fails a run that leaks\n" << out;
    EXPECT_NE(out.find("ERROR: LeakSanitizer: detected memory leaks"), std::string::npos) << out;
    for (const char* leak : {"LeakChunk", "LeakAudioStream", "LeakLuaState"})
        EXPECT_NE(out.find(leak), std::string::npos) << leak << " not reported\n" << out;
#endif
}
