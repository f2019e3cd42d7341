// The real program under Xvfb: it opens its window titled "Marrowgale" at the
// screen's size, creates the per-user folders, and a window close ends it with
// code 0 after saving the editor tags.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Other tests open and close windows on the same display: a window may vanish
// between listing it and asking for its name. Ignore those errors instead of
// letting Xlib end the process.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

long WindowPid(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) return -1;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 1 && format == 32)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

// The window of process pid titled name (SDL marks its windows with their pid).
Window FindWindowNamed(Display* display, Window root, const std::string& name, long pid)
{
    Window rootReturn, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) && title) {
            if (name == title && WindowPid(display, children[i]) == pid) found = children[i];
            XFree(title);
        }
        if (!found) found = FindWindowNamed(display, children[i], name, pid);
    }
    if (children) XFree(children);
    return found;
}

void SendClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// A working directory with a copy of the repository's Assets (the start-up
// scan follows no folder link out of the asset tree; the program may rewrite
// the tag file).
fs::path MakeWorkingCopy(const fs::path& root)
{
    fs::create_directories(root);
    fs::copy(fs::path(MG_SOURCE_DIR) / "Assets", root / "Assets", fs::copy_options::recursive);
    return root;
}

}  // namespace

TEST(GameProcess, OpensTitledScreenSizedWindowAndExitsCleanlyWhenClosed)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    XSetErrorHandler(IgnoreXErrors);

    const fs::path root = fs::temp_directory_path() / ("marrowgale-run-" + std::to_string(getpid()));
    fs::remove_all(root);
    MakeWorkingCopy(root);
    const fs::path appData = root / "appdata";
    fs::create_directories(appData);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (chdir(root.c_str()) != 0) _exit(90);
        setenv("APPDATA", appData.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(MG_GAME_BINARY, MG_GAME_BINARY, static_cast<char*>(nullptr));
        _exit(91);
    }

    Window window = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!window && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        window = FindWindowNamed(display, DefaultRootWindow(display), "Marrowgale", long(child));
    }
    ASSERT_NE(window, 0u) << "no window titled Marrowgale";

    // The frame loop places the window at the screen's size every frame.
    const int screenW = DisplayWidth(display, DefaultScreen(display));
    const int screenH = DisplayHeight(display, DefaultScreen(display));
    XWindowAttributes attributes{};
    bool sized = false;
    while (!sized && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        XGetWindowAttributes(display, window, &attributes);
        sized = attributes.width == screenW && attributes.height == screenH;
    }
    EXPECT_TRUE(sized) << attributes.width << "x" << attributes.height << " on " << screenW << "x" << screenH;

    EXPECT_TRUE(fs::is_directory(appData / "Torvel_engine" / "Quillmarsh" / "Data" / "Config"));
    EXPECT_TRUE(fs::is_directory(appData / "Torvel_engine" / "Quillmarsh" / "Data" / "Game_Data"));

    fs::remove(root / "Assets" / "Editor" / "Tags" / "EditorTags.json");
    SendClose(display, window);
    int status = -1;
    bool ended = false;
    const auto exitDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ended && std::chrono::steady_clock::now() < exitDeadline) {
        ended = waitpid(child, &status, WNOHANG) == child;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    XCloseDisplay(display);
    ASSERT_TRUE(ended) << "the program did not end after its window was closed";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::ifstream tags(root / "Assets" / "Editor" / "Tags" / "EditorTags.json");
    std::stringstream text;
    text << tags.rdbuf();
    EXPECT_EQ(text.str().rfind("{\n    \"EDITORTAGS\": [\n        \"\",\n        \"Player\"", 0), 0u) << text.str();
    fs::remove_all(root);
}

TEST(GameProcess, WithoutAUsableGlContextPrintsTheFailureAndEndsInOrder)
{
    const struct {
        const char* what;
        const char* variable;
        const char* value;
        const char* message;
    } cases[] = {
        // Mesa then offers no 3.3 core context: context creation fails.
        {"no 3.3 context", "MESA_GL_VERSION_OVERRIDE", "2.1", "Error OpenGL : Create Context failed !"},
        // SDL then cannot give the window a GL format at all.
        {"no GL format", "SDL_OPENGL_LIBRARY", "/nonexistent/libGL.so", "Error OpenGL : Pixel Format Number failed !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = fs::temp_directory_path() / ("marrowgale-nogl-" + std::to_string(getpid()));
        fs::remove_all(root);
        MakeWorkingCopy(root);
        const fs::path tagFile = root / "Assets" / "Editor" / "Tags" / "EditorTags.json";
        std::ifstream before(tagFile);
        std::stringstream original;
        original << before.rdbuf();

        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            if (chdir(root.c_str()) != 0) _exit(90);
            setenv("APPDATA", (root / "appdata").c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv(c.variable, c.value, 1);
            execl(MG_GAME_BINARY, MG_GAME_BINARY, static_cast<char*>(nullptr));
            _exit(91);
        }
        close(out[1]);
        std::string printed;
        char buffer[512];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, size_t(n));
        close(out[0]);
        int status = -1;
        waitpid(child, &status, 0);

        if (printed.find("Window creation failed") != std::string::npos) GTEST_SKIP() << "needs a display";
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        std::ifstream after(tagFile);
        std::stringstream kept;
        kept << after.rdbuf();
        EXPECT_EQ(kept.str(), original.str()) << "the tag file is not overwritten when start-up failed";
        fs::remove_all(root);
    }
}

namespace {

// Swaps one file of a working copy's Assets for a damaged one.
void ReplaceAssetFile(const fs::path& root, const std::string& folder, const std::string& file, const std::string& text)
{
    std::ofstream(root / "Assets" / folder / file, std::ios::trunc) << text;
}

struct Finished {
    bool exited = false;  // false: still running when the expected line came, then ended by the test
    int code = -1;
    std::string err;
};

// Runs the game in root until its standard error holds expected or it exits
// (at most 30 s); a program still running then is killed. With untilExit the
// line alone does not stop the wait: a game that ends right after saying it
// may still be on its way out (a sanitizer build checks for leaks there).
Finished RunUntilStderrSays(const fs::path& root, const std::string& expected,
                            const std::vector<std::pair<std::string, const char*>>& environment, bool untilExit = false)
{
    int err[2];
    if (pipe(err) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        if (chdir(root.c_str()) != 0) _exit(90);
        setenv("APPDATA", (root / "appdata").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const auto& [name, value] : environment) {
            if (value)
                setenv(name.c_str(), value, 1);
            else
                unsetenv(name.c_str());
        }
        execl(MG_GAME_BINARY, MG_GAME_BINARY, static_cast<char*>(nullptr));
        _exit(91);
    }
    close(err[1]);
    fcntl(err[0], F_SETFL, O_NONBLOCK);
    Finished result;
    int status = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        char buffer[512];
        for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) result.err.append(buffer, size_t(n));
        if (waitpid(child, &status, WNOHANG) == child) {
            for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) result.err.append(buffer, size_t(n));
            result.exited = true;
            result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            close(err[0]);
            return result;
        }
        if (!untilExit && result.err.find(expected) != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    close(err[0]);
    return result;
}

}  // namespace

// The log is only seen in the editor: every start-up failure that would leave
// the player a blank window or a silent exit is also said on standard error,
// with the file concerned; the ones the game cannot go on from end it with a
// non-zero code.
TEST(GameProcess, StartUpFailuresAreSaidOnStandardError)
{
    const struct {
        const char* what;
        const char* folder;  // null: no Assets at all
        const char* file;
        const char* text;
        std::vector<std::pair<std::string, const char*>> environment;
        std::vector<std::string> said;
        bool ends;  // with a non-zero code; otherwise the game goes on
    } cases[] = {
        {"no Assets folder", nullptr, nullptr, nullptr, {}, {"No Assets folder in "}, true},
        {"broken start scene",
         "Scene",
         "Splash.json",
         "{\"ENTITY\": [",
         {},
         {"Scene file ", "Splash.json", "not valid JSON"},
         false},
        {"empty start scene", "Scene", "Splash.json", "", {}, {"Scene file ", "Splash.json"}, false},
        {"missing start scene",
         "Scene",
         "Splash.json",
         nullptr,
         {},
         {"Scene file ", "Splash.json", "could not be read"},
         false},
        {"broken configuration",
         "Config",
         "Config.json",
         "{\"WIN_WIDTH\": 640,,}",
         {},
         {"Configuration ", "Config.json", "not valid JSON", "offset "},
         false},
        {"no display",
         "Config",
         "Config.json",
         "{}",
         {{"DISPLAY", nullptr}, {"SDL_VIDEODRIVER", "x11"}},
         {"Window creation failed"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = fs::temp_directory_path() / ("marrowgale-fail-" + std::to_string(getpid()));
        fs::remove_all(root);
        if (c.folder) {
            MakeWorkingCopy(root);
            ReplaceAssetFile(root, c.folder, c.file, c.text ? c.text : "");
            if (!c.text) fs::remove(root / "Assets" / c.folder / c.file);
        } else {
            fs::create_directories(root);
        }
        const Finished run = RunUntilStderrSays(root, c.said.back(), c.environment, c.ends);
        for (const std::string& text : c.said) EXPECT_NE(run.err.find(text), std::string::npos) << run.err;
        if (c.ends) {
            EXPECT_TRUE(run.exited);
            EXPECT_NE(run.code, 0);
        } else {
            EXPECT_FALSE(run.exited) << "the game goes on after saying it; exit code " << run.code << "\n" << run.err;
        }
        fs::remove_all(root);
    }
}
