#pragma once
// Switching an entity to a sprite sheet, the two ways the game does it, one
// name per behaviour: SetSpriteAnimation leaves a sheet that already shows
// alone (a bird's or the HUD's picture, set every frame), RestartSpriteAnimation
// always starts the sheet over (a hazard's sheet, set once per change).
#include <string>

namespace ENGINE {
class Entity;
}

namespace GAME {

// One sprite sheet as a table row. A missing count below 0 keeps the
// animator's own (the lava's later sheets keep the first sheet's).
struct SpriteAnimation {
    const char* texture;
    int across;
    int down;
    int missing;
    float frameTime;
    bool loop;
};

// Nothing when the entity shows that texture already; otherwise the texture,
// and with an animator the grid (rows, then columns), the missing frames, the
// loop flag and a restart at frame 0. The frame time is the caller's. An
// entity without graphics is left alone.
void SetSpriteAnimation(int entityId, const std::string& texture, int columns, int rows, int missing, bool loop);

// Texture, grid, missing cells, frame time and loop, rewound to the first
// cell, whatever the entity showed before. Parts the entity lacks are skipped.
void RestartSpriteAnimation(ENGINE::Entity* entity, const SpriteAnimation& animation);

}  // namespace GAME
