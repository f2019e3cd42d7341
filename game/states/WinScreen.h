#pragma once
// The win screen: seven seconds celebrating the match's winner (the clouds
// part, the title pieces rise, the winner's flags rise from below, the
// portrait plays, then the victory voice and the medal), then the post-win
// selection. It takes no input.
#include <string_view>

#include "game/birds/CharacterData.h"

namespace GAME {

// What the screen shows and plays for one winning bird.
struct WinnerArt {
    CharacterType bird;  // found by its name, as WinnerName holds it
    std::string_view flag;
    std::string_view portrait;
    int across;
    int down;
    int missing;
    std::string_view voice;
};

// The row for the name, compared exactly; null for any other name.
const WinnerArt* FindWinnerArt(std::string_view winner);

// The victory music's channel, kept from one visit to the next so that music
// still playing is not started twice.
extern int VictoryMusicChannel;

void WinScreenLoad();
void WinScreenInit();
void WinScreenUpdate();
void WinScreenFree();
void WinScreenUnload();

}  // namespace GAME
