/*
 * Pins down the platform's path rules with sample inputs and expected results: engine paths turned
 * into OS paths, the user data folder chosen from the environment, and names and relative paths
 * accepted or refused. The environment test changes variables of the whole process; the other two
 * only compare strings.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;

TEST(Paths, OsPathTurnsBackslashesAndKeepsDriveRootInsideWorkingDirectory)
{
    // A leading backslash means the working directory and gains a dot, while a leading forward
    // slash is already an absolute OS path and stays as it is.
    const struct {
        const char* engine;
        const char* os;
    } cases[] = {
        {"Assets\\Arts\\VFX", "Assets/Arts/VFX"},
        {"\\Assets\\Config\\DefaultConfig.json", "./Assets/Config/DefaultConfig.json"},
        {".\\Assets\\Arts\\Game_UI\\Cursor\\leafcursor.cur", "./Assets/Arts/Game_UI/Cursor/leafcursor.cur"},
        {"Assets/GraphicsSystem/Font/arial.ttf", "Assets/GraphicsSystem/Font/arial.ttf"},
        {"/tmp/x\\y.json", "/tmp/x/y.json"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ToOsPath(c.engine), c.os) << c.engine;
}

TEST(Paths, UserDataBasePrefersAppDataThenXdg)
{
    // Both variables are set first so that the order of preference shows; removing them one by one
    // then exposes each fallback.
    setenv("APPDATA", "/tmp/appdata", 1);
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(UserDataBase(), "/tmp/appdata");
    EXPECT_EQ(ExpandAppData("%APPDATA%\\Torvel_engine"), "/tmp/appdata\\Torvel_engine");
    unsetenv("APPDATA");
    EXPECT_EQ(UserDataBase(), "/tmp/xdg");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(UserDataBase(), "/home/someone/.local/share");
}

TEST(Paths, PlainNamesAndSafeRelativePaths)
{
    const struct {
        const char* name;
        bool plain;
    } names[] = {
        {"Forest4P", true}, {"Takahe Wins", true}, {"", false},     {".hidden", false}, {"a/b", false},
        {"a\\b", false},    {"..", false},         {"x..y", false}, {"C:x", false},     {"tab\tname", false},
    };
    for (const auto& c : names) EXPECT_EQ(IsPlainName(c.name), c.plain) << c.name;

    // Here ".." is refused only as a whole path component, so "a..b\c" passes, whereas the plain
    // names above refuse "x..y".
    const struct {
        const char* path;
        bool safe;
    } paths[] = {
        {"Assets\\Arts\\VFX\\a.png", true},
        {"Assets/Scene", true},
        {"..\\secret", false},
        {"Assets\\..\\..\\x", false},
        {"/etc/passwd", false},
        {"\\root", false},
        {"C:\\Windows", false},
        {"", false},
        {"a..b\\c", true},
    };
    for (const auto& c : paths) EXPECT_EQ(IsSafeRelativePath(c.path), c.safe) << c.path;
}
