/*
 * Checks that writing a text file either replaces it whole or leaves the old one untouched. Each
 * test works in a folder of its own, writes through the platform functions and mostly reads back
 * with plain streams, so a fault in the reader cannot hide one in the writer. Listing the folder
 * afterwards shows whether a write left something extra behind.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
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
        // folders; remains from an earlier run with the same id are removed first.
        folder = fs::temp_directory_path() / ("marrowgale-files-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Path(const std::string& name) const { return (folder / name).string(); }
    std::string Read(const std::string& name) const
    {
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
        // Directory order is unspecified, so the names are sorted to compare reliably.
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
    ASSERT_TRUE(platform::WriteTextFile(Path("a.json"), "second"));
    EXPECT_EQ(Read("a.json"), "second");
    // Empty text must leave an empty file, not the old contents.
    ASSERT_TRUE(platform::WriteTextFile(Path("a.json"), ""));
    EXPECT_EQ(Read("a.json"), "");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.json"});

    std::string back;
    // The length is given because a string built from the bare literal would end at the zero byte.
    ASSERT_TRUE(platform::WriteTextFile(Path("b.json"), std::string("x\0y", 3)));
    ASSERT_TRUE(platform::ReadTextFile(Path("b.json"), back));
    EXPECT_EQ(back, std::string("x\0y", 3));
}

TEST_F(FilesTest, ReplacingKeepsThePermissionsAndWritesThroughALink)
{
    ASSERT_TRUE(platform::WriteTextFile(Path("kept.json"), "old"));
    ASSERT_EQ(chmod(Path("kept.json").c_str(), 0640), 0);
    ASSERT_TRUE(platform::WriteTextFile(Path("kept.json"), "new"));
    struct stat info {};
    ASSERT_EQ(stat(Path("kept.json").c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // The relative target is resolved from the link's own folder, so it names the kept.json beside
    // it.
    fs::create_symlink("kept.json", folder / "link.json");
    ASSERT_TRUE(platform::WriteTextFile(Path("link.json"), "through the link"));
    // Replacing the link itself by a regular file would fail here, and kept.json would still hold
    // the old text.
    EXPECT_TRUE(fs::is_symlink(folder / "link.json"));
    EXPECT_EQ(Read("kept.json"), "through the link");
}

TEST_F(FilesTest, AWriteThatFailsPartWayLeavesTheOldFileWhole)
{
    const std::string old = "{\"EDITORTAGS\": [\"\", \"Player\"]}";
    ASSERT_TRUE(platform::WriteTextFile(Path("tags.json"), old));
    // 64 KiB is far beyond the limit of 100 bytes, so the write cannot finish.
    const std::string big(64 * 1024, 'x');
    // The disk fills after 100 bytes of the new text: the write must fail.
    EXPECT_TRUE(
        testsupport::RunWithFileSizeLimit(100, [&] { return !platform::WriteTextFile(Path("tags.json"), big); }));
    EXPECT_EQ(Read("tags.json"), old);
    EXPECT_EQ(Names(), std::vector<std::string>{"tags.json"});
    // Text within the limit still goes through in the same conditions.
    EXPECT_TRUE(
        testsupport::RunWithFileSizeLimit(100, [&] { return platform::WriteTextFile(Path("tags.json"), "{}"); }));
    EXPECT_EQ(Read("tags.json"), "{}");
}

TEST_F(FilesTest, AWriteThatCannotStartFailsAndCreatesNothing)
{
    // The parent folder does not exist, and the write must not create it.
    EXPECT_FALSE(platform::WriteTextFile(Path("missing/x.json"), "text"));
    EXPECT_FALSE(fs::exists(folder / "missing"));
    fs::create_directory(folder / "dir.json");
    // The target name is taken by a directory, which must survive with nothing left beside it.
    EXPECT_FALSE(platform::WriteTextFile(Path("dir.json"), "text"));
    EXPECT_TRUE(fs::is_directory(folder / "dir.json"));
    EXPECT_EQ(Names(), std::vector<std::string>{"dir.json"});
}
