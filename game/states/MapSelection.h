#pragma once
// The map selection: player 1 sails a boat over a sea map holding one icon
// per arena and a Random icon. The map scrolls when the boat pushes against
// the top or bottom of its band; the icon under the boat glows, and Attack on
// it shows the loading screen and, in the next frame, requests that arena.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/common/AnimationStateMachine.h"

namespace ENGINE {
class Entity;
}

namespace GAME {

// One row per icon, named by the part of its tag after "MapSltIcon".
struct MapIconRow {
    const char* suffix;
    const char* picture;  // the animated sheet
    int across;
    int down;
    int missing;
    const char* glow;  // the same grid, lit
    int state;         // the arena's state, or -1 for Random
};
extern const std::array<MapIconRow, 6> MapIconRows;

// The arenas Random draws from, in this order.
extern const std::vector<std::string>& RandomMapNames();

extern int MapMusicChannel;
extern int MapWaveChannel;
extern int MapBuoyChannel;

class MapSelectionClass {
public:
    MapSelectionClass();

    ENGINE::Entity* CreateBoat();
    void MoveBoat(ENGINE::Entity* boat);
    void UpdateBoatSprite(ENGINE::Entity* boat);
    bool MapAtStop();
    void ScrollMap(ENGINE::Entity* boat);
    void UpdateIcons(ENGINE::Entity* boat);
    void ApplyChoice();
    void Free();

    ENGINE::Entity* m_map = nullptr;
    ENGINE::Entity* m_compass = nullptr;
    ENGINE::Entity* m_boat = nullptr;  // null when the entity pool was full
    std::vector<ENGINE::Entity*> m_icons;
    std::vector<ENGINE::Entity*> m_waves;
    bool m_chosen = false;
    ENGINE::Entity* m_chosenIcon = nullptr;
    AnimationStateMachine m_boatMachine;
};

extern std::shared_ptr<MapSelectionClass> CurrentMapSelection;

void MapSelectionLoad();
void MapSelectionInit();
void MapSelectionUpdate();
void MapSelectionFree();
void MapSelectionUnload();

}  // namespace GAME
