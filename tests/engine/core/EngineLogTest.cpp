#include "engine/core/EngineLog.h"

#include <gtest/gtest.h>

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
    TagList.pop_back();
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
