#pragma once
// The menus that end in a quit question (main menu, post-win selection): five
// buttons then Yes and No, one of them gold under the cursor.
#include "game/states/ScreenFixture.h"

namespace screentest {

class QuitMenuFixture : public ScreenFixture {
protected:
    // The seven cursor items in order: five buttons, then Yes and No.
    explicit QuitMenuFixture(const char* const (&cursorTags)[7]) : m_cursorTags(cursorTags) {}

    // The cursor as the screen shows it: the one gold piece; -1 when none or
    // several are.
    int Cursor()
    {
        int gold = -1;
        for (int item = 0; item < 7; ++item) {
            ENGINE::Entity* piece = Tagged(m_cursorTags[item]);
            if (!piece || !IsGold(*piece)) continue;
            if (gold != -1) return -1;
            gold = item;
        }
        return gold;
    }

    // Brings the cursor to an item with Down (and Attack on Quit for 5 and 6).
    void MoveTo(int item)
    {
        h.RunState(1);
        for (int i = 0; i < std::min(item, 4); ++i) Tap('S');
        if (item >= 5) Tap('F');
        if (item == 6) Tap('S');
        ASSERT_EQ(Cursor(), item);
    }

    float PosY(const char* tag) { return Tagged(tag)->GetTransform()->GetPosY(); }

private:
    const char* const (&m_cursorTags)[7];
};

}  // namespace screentest
