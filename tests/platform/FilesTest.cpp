/*
 * Checks text-file reading and writing against real files in a temporary folder. Each test starts
 * with that folder empty, sets up files, links, pipes or folders in it, calls the platform
 * functions, then compares the result, the contents and the list of names left behind. The list
 * matters because a write goes through a temporary file beside its target, which must be gone
 * afterwards whether the write succeeded or failed. Two tests fork: one to obtain a process id no
 * longer in use, one to make a write fail part way.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/FileSizeLimit.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("marrowgale-files-" + std::to_string(getpid()));
        // Ids are reused, so a run that ended without TearDown may have left a folder of this very
        // name.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Path(const std::string& name) const { return (folder / name).string(); }
    std::string Read(const std::string& name) const
    {
        // Reads with the standard library, so a check of a write does not lean on ReadTextFile. A
        // missing file gives an empty string just as an empty file does, so Names() is needed to
        // tell them apart.
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // What the folder holds, by name: a temporary file left behind shows here.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        // Directory iteration has no specified order; sorting lets tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};

}  // namespace

TEST_F(FilesTest, WriteCreatesOrReplacesTheWholeFileAndLeavesNothingElse)
{
    ASSERT_TRUE(platform::WriteTextFile(Path("a.json"), "first, a longer text"));
    EXPECT_EQ(Read("a.json"), "first, a longer text");
    // The new text has 6 characters and the old one 20, so a write over the old bytes without
    // truncation would leave a tail.
    ASSERT_TRUE(platform::WriteTextFile(Path("a.json"), "second"));
    EXPECT_EQ(Read("a.json"), "second");
    ASSERT_TRUE(platform::WriteTextFile(Path("a.json"), ""));
    EXPECT_EQ(Read("a.json"), "");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.json"});

    std::string back;
    // The explicit length 3 keeps the zero byte; built from the literal alone, the string would
    // end after "x".
    ASSERT_TRUE(platform::WriteTextFile(Path("b.json"), std::string("x\0y", 3)));
    ASSERT_TRUE(platform::ReadTextFile(Path("b.json"), back));
    EXPECT_EQ(back, std::string("x\0y", 3));
}

TEST_F(FilesTest, ReplacingKeepsThePermissions)
{
    ASSERT_TRUE(platform::WriteTextFile(Path("kept.json"), "old"));
    // Under the common umask 022 a freshly created file would get 0644, so 0640 shows whether the
    // mode was carried over to the replacement.
    ASSERT_EQ(chmod(Path("kept.json").c_str(), 0640), 0);
    ASSERT_TRUE(platform::WriteTextFile(Path("kept.json"), "new"));
    struct stat info {};
    ASSERT_EQ(stat(Path("kept.json").c_str(), &info), 0);
    // The mask drops the file-type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(FilesTest, ReadingRefusesWhatIsNotARegularFile)
{
    fs::create_directory(folder / "Config.json");
    // Opening a pipe for reading normally blocks until a writer opens it, and there is none here:
    // a reader that did so would hang the test.
    ASSERT_EQ(mkfifo(Path("pipe.json").c_str(), 0600), 0);
    // A relative link target is resolved from the link's own folder, so this points at the
    // directory made above, whatever the working directory.
    fs::create_symlink("Config.json", folder / "link.json");
    for (const char* name : {"Config.json", "pipe.json", "link.json", "missing.json"}) {
        SCOPED_TRACE(name);
        std::string text = "untouched";
        EXPECT_FALSE(platform::ReadTextFile(Path(name), text));  // no throw, and no wait for a writer
        EXPECT_EQ(text, "untouched");
    }
    std::string text;
    ASSERT_TRUE(platform::WriteTextFile(Path("real.json"), "{}"));
    fs::create_symlink("real.json", folder / "to-real.json");
    // What counts is the file at the end of the link: a link to a regular file is read, while the
    // link to a folder above was refused.
    EXPECT_TRUE(platform::ReadTextFile(Path("to-real.json"), text));
    EXPECT_EQ(text, "{}");
}

// Saves inside the working directory's Assets: a link is followed only to a
// file of that tree; a link that leads out is replaced itself; a folder that
// leads out is refused.
TEST_F(FilesTest, SavesInTheAssetTreeNeverWriteThroughALinkThatLeavesIt)
{
    const fs::path previous = fs::current_path();
    const fs::path work = folder / "work";
    const fs::path outside = folder / "outside";
    fs::create_directories(work / "Assets" / "Scene");
    fs::create_directories(outside);
    // The "Assets" paths below are relative, so they resolve against the working directory. That
    // is state of the whole process, hence the saved previous path.
    fs::current_path(work);
    ASSERT_TRUE(platform::WriteTextFile("Assets\\Scene\\Real.json", "real"));
    ASSERT_TRUE(platform::WriteTextFile((outside / "victim.txt").string(), "victim"));
    fs::create_symlink(work / "Assets" / "Scene" / "Real.json", work / "Assets" / "Scene" / "Inside.json");
    fs::create_symlink(outside / "victim.txt", work / "Assets" / "Scene" / "Out.json");
    fs::create_symlink(outside, work / "Assets" / "Prefab");

    EXPECT_TRUE(platform::WriteTextFile("Assets\\Scene\\Inside.json", "through the link"));
    EXPECT_TRUE(fs::is_symlink(work / "Assets" / "Scene" / "Inside.json"));
    EXPECT_TRUE(platform::WriteTextFile("Assets\\Scene\\Out.json", "saved"));
    // Prefab is itself a link to the outside folder, so a new name beneath it is refused, and so
    // is the next line's name, which exists there and is written with forward slashes.
    EXPECT_FALSE(platform::WriteTextFile("Assets\\Prefab\\Bird.prefab", "saved"));
    EXPECT_FALSE(platform::WriteTextFile("Assets/Prefab/victim.txt", "saved"));
    // Restored before TearDown deletes the tree that contains work; later tests in this process
    // would otherwise start in a deleted directory.
    fs::current_path(previous);

    // The save to Inside.json went through to its target, so the new text is found under the real
    // name.
    EXPECT_EQ(Read("work/Assets/Scene/Real.json"), "through the link");
    EXPECT_FALSE(fs::is_symlink(work / "Assets" / "Scene" / "Out.json")) << "the link itself is replaced";
    EXPECT_EQ(Read("work/Assets/Scene/Out.json"), "saved");
    EXPECT_EQ(Read("outside/victim.txt"), "victim");
    EXPECT_FALSE(fs::exists(outside / "Bird.prefab"));
}

TEST_F(FilesTest, AWriteRemovesTheTemporaryFilesOfKilledWritesOnly)
{
    // A pid that no process has: the child's, once it has been reaped.
    const pid_t child = fork();
    // _exit ends the child at once, without running the test program's exit handlers or flushing
    // its copy of the output buffers.
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    // Until it is reaped, an exited child still occupies its process id and would look alive.
    waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    // The parent of the test process is running and is not the process doing the write, so it
    // stands for another live writer.
    const std::string live = std::to_string(getppid());
    // The second name belongs to another target, so the cleanup covers the whole folder and not
    // just leftovers of the file being saved.
    const std::vector<std::string> stale = {".Splash.json.tmp-" + dead + "-0", ".Other.prefab.tmp-" + dead + "-17"};
    // Apart from the live writer's file, these miss the pattern of a dot, the target's name,
    // ".tmp-", a process id, "-" and a number: in turn the number is a letter, the id is absent,
    // the leading dot is absent, or nothing follows the dash.
    const std::vector<std::string> kept = {
        ".Splash.json.tmp-" + live + "-3",  // its writer may still be at work
        ".Splash.json.tmp-" + dead + "-x",
        ".Splash.json.tmp--1",
        "Splash.json.tmp-" + dead + "-0",
        ".notes.tmp-",
        "notes.txt",
    };
    for (const std::string& name : stale) std::ofstream(folder / name) << "x";
    for (const std::string& name : kept) std::ofstream(folder / name) << "x";
    // A folder stays even though its name fits the pattern and its id is dead.
    fs::create_directory(folder / (".Dir.json.tmp-" + dead + "-1"));

    ASSERT_TRUE(platform::WriteTextFile(Path("Splash.json"), "{}"));
    std::vector<std::string> expected = kept;
    expected.push_back("Splash.json");
    expected.push_back(".Dir.json.tmp-" + dead + "-1");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
}

TEST_F(FilesTest, AWriteThatFailsPartWayLeavesTheOldFileWhole)
{
    const std::string old = "{\"EDITORTAGS\": [\"\", \"Player\"]}";
    ASSERT_TRUE(platform::WriteTextFile(Path("tags.json"), old));
    // 64 KiB is far beyond the 100-byte limit, while the 30 bytes of old text were written before
    // any limit applied. The limited code runs in a child, and its result is true when the write
    // reports failure; a child that crashed would give false.
    const std::string big(64 * 1024, 'x');
    // The disk fills after 100 bytes of the new text: the write must fail.
    EXPECT_TRUE(
        testsupport::RunWithFileSizeLimit(100, [&] { return !platform::WriteTextFile(Path("tags.json"), big); }));
    // The child works on the same folder, so the parent can see here what its failed write left.
    EXPECT_EQ(Read("tags.json"), old);
    EXPECT_EQ(Names(), std::vector<std::string>{"tags.json"});
    // Text within the limit still goes through in the same conditions.
    EXPECT_TRUE(
        testsupport::RunWithFileSizeLimit(100, [&] { return platform::WriteTextFile(Path("tags.json"), "{}"); }));
    EXPECT_EQ(Read("tags.json"), "{}");
}

TEST_F(FilesTest, AWriteThatCannotStartFailsAndCreatesNothing)
{
    // The parent folder is not created on demand; the next check confirms it.
    EXPECT_FALSE(platform::WriteTextFile(Path("missing/x.json"), "text"));
    EXPECT_FALSE(fs::exists(folder / "missing"));
    fs::create_directory(folder / "dir.json");
    EXPECT_FALSE(platform::WriteTextFile(Path("dir.json"), "text"));
    EXPECT_TRUE(fs::is_directory(folder / "dir.json"));
    // The refused write over a folder has left no temporary file beside it.
    EXPECT_EQ(Names(), std::vector<std::string>{"dir.json"});
}
