#pragma once
// The one table of every generated texture and sound: names, folders, sizes,
// sheet grids and sound lengths. The generator draws and synthesises from it,
// the tests check the files on disk against it; nothing else spells the names.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ASSETGEN {

// Which painter draws a texture (the painters live in the generator).
enum class Art {
    // birds
    BirdSheet,     // a: bird, b: BirdAnim, c: 1 wearing the hat
    BirdPortrait,  // win-screen portrait sheet, a: bird
    BirdBadge,     // character-select button, a: bird (-1 Random), b: 1 highlighted
    BirdStand,     // character-select picture at the spawn point, a: bird
    // game UI
    Hat,
    Indicator,
    WinBorder,
    WinBanner,
    PointBoard,
    LeafCursor,
    // effects
    Dust,
    Impact,
    Aura,
    FakeHat,
    Feather,
    Leaf,
    Shield,
    Fire,
    FrostRing,
    TealEgg,
    TealChick,
    BigWord,
    Sparkle,
    Droplet,
    Smoke,
    OutlineBox,
    OutlineCircle,
    // menus and screens
    Button,
    Panel,
    Page,
    Toggle,
    VolumeBar,
    Frame,
    Logo,
    Countdown,
    SeatRow,
    Token,
    SeatOverlay,
    PlayerCursor,
    Title,
    // scenery
    Background,
    Ground,
    Platform,
    Cloud,
    CurtainCloud,
    Stalagmite,
    DripLedge,
    GeyserBase,
    GeyserStrip,
    GeyserSplash,
    Lava,
    LavaPool,
    Sheep,
    Dragonfly,
    MapIcon,
    Boat,
    SeaMap,
    Compass,
    Wave,
    Buoy,
    Flag,
    Medal,
    CutscenePanel,
    WaterStrip,
};

// Animations of a bird sheet (the order of the animation ids, then our own).
enum class BirdAnim { Idle, Jump, Run, Attack, Special, Knockback, Stun, Win, Freeze };

// Scenery themes, one per arena and screen.
enum class Theme {
    Forest,
    Cave,
    Volcano,
    Rock,
    Waterfall,
    Menu,
    Sea,
    Win,
    PostWin,
    Controls,
    Options,
    Loading,
    Splash,
    Credits,
    HowTo,
};

struct TextureEntry {
    std::string name;    // registry name: the file name without ".png"
    std::string folder;  // below Assets/Arts, with "/"
    int cellW = 0;       // one frame, pixels
    int cellH = 0;
    int cols = 1;        // sheet grid, frames across
    int rows = 1;        // frames down
    int missing = 0;     // blank cells at the end of the sheet
    bool loops = false;  // the game plays the sheet in a loop (only shapes the drawing)
    Art art = Art::Panel;
    int a = 0, b = 0, c = 0;  // painter arguments
    std::string text;         // words drawn on the piece ("\n" separates lines)
    std::string extension = ".png";

    int Width() const { return cellW * cols; }
    int Height() const { return cellH * rows; }
    int Frames() const { return cols * rows - missing; }
    std::string RelativePath() const { return "Arts/" + folder + "/" + name + extension; }
};

enum class SoundKind {
    Effect,  // a short one-shot
    Voice,   // a bird's call
    Loop,    // looping ambience
    Music,   // looping tune
    Jingle,  // a tune played once
};

// Synthesis recipes (the synthesiser lives in the generator).
enum class Synth {
    Footstep,
    Jump,
    Dizzy,
    Hit,
    Voice,
    Tock,
    Beep,
    Click,
    MapClick,
    Reverb,
    Waves,
    Buoy,
    ForestAir,
    CaveDrips,
    Geyser,
    RockWind,
    Waterfall,
    Rumble,
    StoneCrash,
    LavaGloop,
    Sheep,
    Dragonfly,
    Tune,
};

struct SoundEntry {
    std::string name;  // event name: the file is Assets/Audio/<name>.mp3
    SoundKind kind = SoundKind::Effect;
    float seconds = 0;  // length
    Synth synth = Synth::Click;
    int a = 0, b = 0;  // recipe arguments (variant, bird, voice line, tune)

    bool Loops() const { return kind == SoundKind::Loop || kind == SoundKind::Music; }
    std::string RelativePath() const { return "Audio/" + name + ".mp3"; }
};

struct Rgb {
    uint8_t r, g, b;
};

// One bird's look: the colours its sheets are painted with.
struct Palette {
    Rgb body, belly, beak, legs, accent, extra;
};

struct Bird {
    std::string name;   // folder and prefab name ("Cassowary")
    std::string voice;  // voice and board name ("Casso")
    Palette palette;
};

const std::vector<Bird>& Birds();
const std::vector<TextureEntry>& Textures();
const std::vector<SoundEntry>& Sounds();

// The folders the engine loads at start-up (graphics start-up and the state
// flow), below Assets/Arts: their textures are decoded before the first frame.
const std::vector<std::string>& PreloadedFolders();

// The four player colours, player 1 first (rings, auras, cursors).
const std::array<Rgb, 4>& PlayerColours();

// Lookups for tests and tools; null when the name is not in the table.
const TextureEntry* FindTexture(const std::string& name);
const SoundEntry* FindSound(const std::string& name);

}  // namespace ASSETGEN
