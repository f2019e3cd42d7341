/*
 * Runs FileSystem against a real directory tree and checks its index, its results and its exact
 * log lines. The fixture builds the tree, makes it the working directory and points the per-user
 * base into it; constructing a FileSystem then scans Assets into an index. Files written after
 * that are on disk but not indexed until a rescan, a difference many tests rely on. The static
 * functions work on the disk without an index. Working directory, environment and EngineLog belong
 * to the whole process, so the fixture restores or clears them.
 */
#include "engine/core/EngineLog.h"
#include "engine/core/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;
using ENGINE::EngineLog;
using ENGINE::FileSystem;
using Lines = std::vector<std::string>;

namespace {

// Keeps one environment variable and puts it back afterwards.
class SavedEnv {
public:
    // Keeps only the pointer to the name, so pass a string literal or something else that outlives
    // this object.
    explicit SavedEnv(const char* name) : m_name(name)
    {
        // The value is copied because a later setenv may invalidate what getenv returned. A
        // variable that was not set leaves the optional empty, which differs from one set to an
        // empty string.
        if (const char* v = std::getenv(name)) m_value = v;
    }
    // Unsets a variable that did not exist before, since giving it an empty value would leave it
    // defined.
    ~SavedEnv()
    {
        if (m_value)
            setenv(m_name, m_value->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_value;
};

// A small asset tree in a temporary working directory, with the per-user base
// beside it.
class FileSystemTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // made.
        char pattern[] = "/tmp/mg-fs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_oldCwd = fs::current_path();
        // The working directory sits one level below the root, so anything created outside it by
        // mistake lands in the root, where tests can see it and TearDown removes it.
        fs::create_directories(m_root / "work");
        fs::current_path(m_root / "work");
        for (const char* file : {"Assets/Arts/Tree.png", "Assets/Arts/VFX/Spark.png", "Assets/Arts/VFX/Dust.png",
                                 "Assets/Scene/Forest4P.json", "Assets/Config/Config.json", "Assets/Scene/Cave4P.json"})
            Write(file, "{}");
        setenv("APPDATA", (m_root / "appdata").c_str(), 1);
        fs::create_directories(m_root / "appdata");
        EngineLog.clear();
    }

    void TearDown() override
    {
        // Leaves the tree before deleting it; otherwise the process would be left in a directory
        // that no longer exists.
        fs::current_path(m_oldCwd);
        // Removes symbolic links themselves and does not follow them, which matters for the test
        // that links to "/".
        fs::remove_all(m_root);
        EngineLog.clear();
    }

    // Takes paths relative to the working directory, makes missing parent folders and overwrites
    // an existing file. The stream is a temporary, so the file is closed when the statement ends.
    static void Write(const fs::path& file, const std::string& text)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    fs::path m_root;
    fs::path m_oldCwd;
    // Constructed before SetUp changes the variables and destroyed after TearDown, so the values
    // from outside the test come back.
    SavedEnv m_appData{"APPDATA"}, m_xdg{"XDG_DATA_HOME"}, m_home{"HOME"};
};

}  // namespace

TEST_F(FileSystemTree, IndexKeysUseBackslashesAndListFoldersByName)
{
    FileSystem files;
    EXPECT_EQ(files.GetIndexedFolders(),
              (Lines{"Assets", "Assets\\Arts", "Assets\\Arts\\VFX", "Assets\\Config", "Assets\\Scene"}));
    const auto& index = files.GetIndex();
    EXPECT_EQ(index.at("Assets"), (Lines{"Assets\\Arts", "Assets\\Config", "Assets\\Scene"}));
    // Files are listed by bare name and subfolders by full key, but the order follows the bare
    // names: Tree.png comes before VFX, although "Assets\Arts\VFX" as text would sort first.
    EXPECT_EQ(index.at("Assets\\Arts"), (Lines{"Tree.png", "Assets\\Arts\\VFX"}));
    EXPECT_EQ(index.at("Assets\\Arts\\VFX"), (Lines{"Dust.png", "Spark.png"}));
    EXPECT_EQ(index.at("Assets\\Scene"), (Lines{"Cave4P.json", "Forest4P.json"}));

    const std::string cwd = FileSystem::GetWorkingDirectory();
    EXPECT_EQ(cwd, (m_root / "work").string());
    EXPECT_EQ(files.GetCurrentFolder(), cwd);
    EXPECT_EQ(files.GetAssetsFolder(), cwd + "\\Assets");
    EXPECT_EQ(files.GetConfigFolder(), cwd + "\\Assets\\Config");
    EXPECT_TRUE(EngineLog.empty());
}

TEST_F(FileSystemTree, MakesThePerUserFoldersUnderTheBase)
{
    FileSystem files;
    for (const char* folder : {"Torvel_engine", "Torvel_engine/Quillmarsh", "Torvel_engine/Quillmarsh/Data",
                               "Torvel_engine/Quillmarsh/Data/Config", "Torvel_engine/Quillmarsh/Data/Game_Data"})
        EXPECT_TRUE(fs::is_directory(m_root / "appdata" / folder)) << folder;
    FileSystem again;  // existing folders are fine
    EXPECT_TRUE(EngineLog.empty());
}

TEST_F(FileSystemTree, WithoutAPerUserBaseItStillScansAssetsAndMakesNoFolders)
{
    // All three are removed, so no fallback can supply a base. The last two checks rule out that
    // an empty base was joined into a path at the disk root or in the working directory.
    unsetenv("APPDATA");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    FileSystem files;
    EXPECT_EQ(EngineLog, (Lines{"value retrive from environment: "}));
    EXPECT_EQ(files.GetIndexedFolders().size(), 5u);
    EXPECT_FALSE(files.GetConfigFolder().empty());
    EXPECT_FALSE(fs::exists("/Torvel_engine"));
    EXPECT_FALSE(fs::exists("Torvel_engine"));
}

// The number of log lines tells how far a search went: one for a hit in the index, three for a hit
// after the rescan, four when the rescan did not help either.
TEST_F(FileSystemTree, FindFileRescansOnceOnAMiss)
{
    FileSystem files;
    EXPECT_TRUE(files.FindFile("Spark.png"));
    EXPECT_EQ(EngineLog, (Lines{"Searching for file..."}));

    EngineLog.clear();
    // Written after the constructor's scan, so only the rescan can find it.
    Write("Assets/Arts/VFX/New.png", "");
    EXPECT_TRUE(files.FindFile("New.png"));
    EXPECT_EQ(EngineLog, (Lines{"Searching for file...", "File not found. Updating directory...",
                                "Attempt to find file again..."}));

    EngineLog.clear();
    EXPECT_FALSE(files.FindFile("Missing.png"));
    EXPECT_EQ(EngineLog, (Lines{"Searching for file...", "File not found. Updating directory...",
                                "Attempt to find file again...", "File does not exist."}));

    // Names match exactly: a folder by its full key, a file by its bare name.
    EXPECT_TRUE(files.FindFile("Assets\\Arts\\VFX"));
    EXPECT_FALSE(files.FindFile("Assets\\Arts\\Tree.png"));
    EXPECT_FALSE(files.FindFile(""));

    // Deleted from disk: still indexed until its folder is scanned again.
    fs::remove("Assets/Arts/Tree.png");
    EXPECT_TRUE(files.FindFile("Tree.png"));
    // Scanning one folder replaces its entry, dropping the name of the deleted file.
    files.ScanDirectory("Assets\\Arts");
    EngineLog.clear();
    EXPECT_FALSE(files.FindFile("Tree.png"));
}

// The short name must equal the last part of a key, and the full key comes back. A miss returns
// the text "No Such Directory", not an empty string, so a caller has to compare against it.
TEST_F(FileSystemTree, FindDirectoryMatchesTheLastPartOfAKey)
{
    FileSystem files;
    EXPECT_EQ(files._FindDirectory("Scene"), "Assets\\Scene");
    EXPECT_EQ(files._FindDirectory("VFX"), "Assets\\Arts\\VFX");
    EXPECT_EQ(files._FindDirectory("Assets"), "Assets");
    EXPECT_TRUE(EngineLog.empty());
    EXPECT_EQ(files._FindDirectory("Prefab"), "No Such Directory");
    EXPECT_EQ(EngineLog, (Lines{"FileSystem::_FindDirectory() : no such directory. Returning \" No Such Directory\" "
                                "string. "}));
}

TEST_F(FileSystemTree, CurrentFolderMovesOnlyToAnExactKey)
{
    FileSystem files;
    const std::string start = files.GetCurrentFolder();
    EXPECT_TRUE(files.ListCurrentFolder().empty()) << "the working directory is not a key";
    EXPECT_TRUE(EngineLog.empty());

    for (const char* notAKey : {"Assets/Arts", "Assets\\Nope", "", "Arts"}) {
        // A refused change leaves the current folder alone and logs nothing; forward slashes and a
        // bare last part do not count as a key.
        files.SetCurrentFolder(notAKey);
        EXPECT_EQ(files.GetCurrentFolder(), start) << notAKey;
    }
    files.SetCurrentFolder("Assets\\Arts");
    EXPECT_EQ(files.GetCurrentFolder(), "Assets\\Arts");
    // The listing shortens the subfolder's key to its last part, unlike the index, which holds
    // "Assets\Arts\VFX".
    EXPECT_EQ(files.ListCurrentFolder(), (Lines{"Tree.png", "VFX"}));

    fs::remove_all("Assets/Arts");
    // The key is still current, but the folder is gone from disk: the list is empty and one line
    // is logged.
    EXPECT_TRUE(files.ListCurrentFolder().empty());
    EXPECT_EQ(EngineLog, (Lines{"Directory does not exist"}));
}

TEST_F(FileSystemTree, RemoveFileDeletesOnlyNamesInTheCurrentFoldersIndex)
{
    FileSystem files;
    // Must follow the constructor, so that the file exists without being in the index.
    Write("Assets/Scene/Unindexed.json", "{}");
    EXPECT_FALSE(files.RemoveFile("Forest4P.json")) << "the working directory is not a key";
    EXPECT_TRUE(fs::exists("Assets/Scene/Forest4P.json"));

    files.SetCurrentFolder("Assets\\Scene");
    // Pairs each refused name with a path that must still exist afterwards, including files that a
    // joined ".." path would reach.
    const struct {
        const char* name;
        const char* keeps;
    } refused[] = {
        {"Unindexed.json", "Assets/Scene/Unindexed.json"},  // on disk, not in the index
        {"..\\Config\\Config.json", "Assets/Config/Config.json"},
        {"../Config/Config.json", "Assets/Config/Config.json"},
        {"", "Assets/Scene"},
        {"Missing.json", "Assets/Scene/Cave4P.json"},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(files.RemoveFile(r.name)) << r.name;
        EXPECT_TRUE(fs::exists(r.keeps)) << r.name;
    }
    EXPECT_TRUE(EngineLog.empty());

    EXPECT_TRUE(files.RemoveFile("Cave4P.json"));
    EXPECT_FALSE(fs::exists("Assets/Scene/Cave4P.json"));
    // Unindexed.json is still on disk but not listed, so removal took out one index entry and did
    // not rescan the folder.
    EXPECT_EQ(files.ListCurrentFolder(), (Lines{"Forest4P.json"}));
    EXPECT_EQ(EngineLog, (Lines{"File is deleted.", "file erased."}));
    EXPECT_FALSE(files.RemoveFile("Cave4P.json"));
}

TEST_F(FileSystemTree, EnsureFileCreatesInsideTheWorkingDirectory)
{
    EXPECT_TRUE(FileSystem::EnsureFile("Assets\\Scene\\New.json"));
    EXPECT_TRUE(fs::is_regular_file("Assets/Scene/New.json"));
    EXPECT_EQ(EngineLog, (Lines{"file is created."}));
    // Nothing beside the working directory ("work" + "Assets\...").
    for (const auto& entry : fs::directory_iterator(m_root))
        EXPECT_TRUE(entry.path().filename() == "work" || entry.path().filename() == "appdata") << entry.path();

    EngineLog.clear();
    // An existing file counts as success and is neither rewritten nor logged.
    EXPECT_TRUE(FileSystem::EnsureFile("Assets\\Scene\\Forest4P.json"));
    EXPECT_TRUE(FileSystem::EnsureFile("Assets\\Scene\\New.json"));
    EXPECT_TRUE(EngineLog.empty());
    std::ifstream kept("Assets/Scene/Forest4P.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{}") << "never truncated";

    // A leading backslash is taken as relative to the working directory, whereas a path starting
    // with "/" is refused in the next test.
    EXPECT_TRUE(FileSystem::EnsureFile("\\Assets\\Scene\\Rooted.json"));
    EXPECT_TRUE(fs::is_regular_file("Assets/Scene/Rooted.json"));
}

TEST_F(FileSystemTree, EnsureFileRefusesWhatIsNotAFileInsideTheTree)
{
    const char* refused[] = {"",
                             "Assets\\Scene",
                             "Assets\\Scene\\.hidden",
                             "..\\outside.json",
                             "Assets\\..\\..\\outside.json",
                             "/tmp/elsewhere.json"};
    for (const char* path : refused) EXPECT_FALSE(FileSystem::EnsureFile(path)) << path;
    // Both ".." paths would end here: one step up from work, or into Assets and two steps up.
    EXPECT_FALSE(fs::exists(m_root / "outside.json"));
    EXPECT_FALSE(fs::exists("/tmp/elsewhere.json"));

    EngineLog.clear();
    EXPECT_FALSE(FileSystem::EnsureFile("Assets\\NoFolder\\x.json"));  // folders are not made
    ASSERT_EQ(EngineLog.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // of the message.
    EXPECT_EQ(EngineLog[0].rfind("FileSystem::EnsureFile", 0), 0u);
}

// The name must match exactly, including case, and an empty name matches nothing. A folder that
// cannot be read gives false and one log line.
TEST_F(FileSystemTree, FindInDirectoryReadsTheDisk)
{
    const std::string scripts = FileSystem::GetWorkingDirectory() + "\\Assets\\Scene";
    Write("Assets/Scene/Late.json", "");
    EXPECT_TRUE(FileSystem::FindInDirectory(scripts, "Late.json"));
    EXPECT_TRUE(FileSystem::FindInDirectory("Assets", "Arts"));
    EXPECT_FALSE(FileSystem::FindInDirectory(scripts, "late.json"));
    EXPECT_FALSE(FileSystem::FindInDirectory(scripts, ""));
    EXPECT_TRUE(EngineLog.empty());
    EXPECT_FALSE(FileSystem::FindInDirectory("Assets\\Nope", "x"));
    EXPECT_EQ(EngineLog.size(), 1u);
}

TEST_F(FileSystemTree, MissingFoldersAreLoggedNotFatal)
{
    fs::remove_all("Assets");
    FileSystem files;
    // The constructor survives the missing root with an empty index, and the later lookups report
    // failure in their usual way.
    EXPECT_TRUE(files.GetIndexedFolders().empty());
    ASSERT_EQ(EngineLog.size(), 1u);
    EXPECT_EQ(EngineLog[0], "FileSystem::ScanDirectory: cannot read Assets");
    EXPECT_FALSE(files.ScanDirectory("Nope"));
    EXPECT_FALSE(files.FindFile("Tree.png"));
    EXPECT_EQ(files._FindDirectory("Scene"), "No Such Directory");
}

TEST_F(FileSystemTree, FolderLinksAreNeverWalkedAndNoneLeadsOutOfTheTree)
{
    // Two links back up made the walk take 2^32 paths; a link to "/" indexed the disk.
    fs::create_directory_symlink(".", "Assets/up1");
    fs::create_directory_symlink(".", "Assets/up2");
    fs::create_directory_symlink("/", "Assets/Arts/root");
    fs::create_directory_symlink(m_root / "appdata", "Assets/Scene/outside");
    // A relative link target is resolved from the folder holding the link, so this one reaches
    // Assets/Arts/VFX and stays inside the tree.
    fs::create_directory_symlink("../Arts/VFX", "Assets/Scene/Effects");
    fs::create_directory_symlink("missing", "Assets/Scene/dangling");
    FileSystem files;

    EXPECT_EQ(files.GetIndexedFolders(),
              (Lines{"Assets", "Assets\\Arts", "Assets\\Arts\\VFX", "Assets\\Config", "Assets\\Scene",
                     "Assets\\Scene\\Effects", "Assets\\up1", "Assets\\up2"}));
    const auto& index = files.GetIndex();
    // A link into the tree lists what its real folder holds, read once where it is.
    EXPECT_EQ(index.at("Assets\\Scene\\Effects"), index.at("Assets\\Arts\\VFX"));
    EXPECT_EQ(index.at("Assets\\up1"), index.at("Assets"));
    // A link that is not followed is also left out of its parent's list, so neither root here nor
    // outside and dangling below appear.
    EXPECT_EQ(index.at("Assets\\Arts"), (Lines{"Tree.png", "Assets\\Arts\\VFX"}));
    EXPECT_EQ(index.at("Assets\\Scene"), (Lines{"Cave4P.json", "Assets\\Scene\\Effects", "Forest4P.json"}));
    for (const char* out : {"Assets\\Arts\\root", "Assets\\Scene\\outside"})
        EXPECT_NE(
            std::find(EngineLog.begin(), EngineLog.end(),
                      std::string("FileSystem::ScanDirectory: ") + out + " leads out of the asset tree; not followed."),
            EngineLog.end())
            << out;
    EXPECT_TRUE(files.FindFile("Spark.png"));
}
