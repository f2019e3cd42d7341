/*
 * Checks the tag list, the console log and the error texts through their global containers. AddTag
 * appends to TagList or reports a repeat in EngineLog, while ConsoleLog appends to EngineLog and
 * copies error lines to standard error. The globals outlive a single test, so the tests clear the
 * log before counting its entries and measure the tag list from its size at the start.
 */
#include "engine/core/EngineLog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace ENGINE;

TEST(EngineLog, TagListStartsWithEmptyNameAndPlayerAndRefusesExactRepeats)
{
    ASSERT_GE(TagList.size(), 2u);
    EXPECT_EQ(TagList[0], "");
    EXPECT_EQ(TagList[1], "Player");

    const auto before = TagList.size();
    EngineLog.clear();
    AddTag("Player");
    EXPECT_EQ(TagList.size(), before);
    ASSERT_EQ(EngineLog.size(), 1u);
    EXPECT_EQ(EngineLog.back(), "Tag already exist.");

    AddTag("player");  // differs only in case: a new tag
    EXPECT_EQ(TagList.size(), before + 1);
    EXPECT_EQ(TagList.back(), "player");
}

TEST(EngineLog, ManyTagsKeepTheirOrderAndEachNameIsListedOnce)
{
    const size_t before = TagList.size();
    // Adding this many tags also makes a slow search for repeats show up as a slow test.
    for (int i = 0; i < 50000; ++i) AddTag("Many" + std::to_string(i));
    ASSERT_EQ(TagList.size(), before + 50000);
    EXPECT_EQ(TagList[before], "Many0");
    EXPECT_EQ(TagList.back(), "Many49999");

    EngineLog.clear();
    AddTag("Many123");
    // The seven bytes are "Many1", the written zero and the literal's own terminator. A comparison
    // that stopped at the first zero would take this for the existing Many1 and refuse it.
    AddTag(std::string("Many1\0", 7));  // a name is all its bytes
    AddTag("Many50000");
    // Of the three calls only Many123 is refused, so two tags join the 50000.
    EXPECT_EQ(TagList.size(), before + 50002);
    EXPECT_EQ(EngineLog, std::vector<std::string>{"Tag already exist."});
    EXPECT_EQ(std::count(TagList.begin(), TagList.end(), "Many123"), 1);
}

TEST(EngineLog, ConsoleLogAppendsOneLineAndErrorTableHoldsFiveTexts)
{
    EngineLog.clear();
    ConsoleLog("Scene is playing.");
    ASSERT_EQ(EngineLog.size(), 1u);
    EXPECT_EQ(EngineLog[0], "Scene is playing.");
    ASSERT_EQ(ErrorMessageTable.size(), 5u);
    EXPECT_EQ(ErrorMessageTable[0], "[Error 0] Default Error Message.");
    EXPECT_EQ(ErrorMessageTable[4], "[Error 4] 4 Error Message.");
}

// The log is seen only in the editor: its error lines reach standard error
// too, each text once, so a line logged every frame does not flood it.
TEST(EngineLogErrors, ErrorLinesGoToStandardErrorOnceEach)
{
    // A text reaches standard error once per program, so the process id keeps these lines apart
    // from the same messages logged without it by other tests.
    const std::string unique = std::to_string(::getpid());
    const std::string missing = "EntityManager::DeleteEntity: entity is null. " + unique;
    const std::string script = "Error: runtime\nDescription: [string]:1: boom " + unique + "\n";
    ::testing::internal::CaptureStderr();
    ConsoleLog(missing);
    ConsoleLog(missing);
    ConsoleLog(script);
    ConsoleLog(script);
    ConsoleLog("[Error 0] Default Error Message. " + unique);
    ConsoleLog("Script failed to load. " + unique);
    ConsoleLog("Scene is playing. " + unique);
    ConsoleLog("ResourceMgr::_Find(name) : Tree not found. " + unique);
    ConsoleLog("ResourceManager::_Add: Reference increased " + unique);
    ConsoleLog("Updating SceneManager... " + unique);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // The script text already ends in a line break and gets no second one. The last four messages
    // must be absent, even the one that says "not found".
    EXPECT_EQ(errors, missing + "\n" + script + "[Error 0] Default Error Message. " + unique + "\n" +
                          "Script failed to load. " + unique + "\n");
    EXPECT_EQ(std::count(EngineLog.begin(), EngineLog.end(), missing), 2) << "the log keeps every entry";
}
