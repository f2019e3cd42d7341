/*
 * Builds the fixed tables that say which pictures and sounds exist, with the folder, size, frame
 * grid or length and drawing or synthesis recipe of each. Bird data sits in parallel tables
 * indexed by the same bird number, 0 to 6, and the Add functions turn it, along with literal rows,
 * into entries through one shared builder. The texture and sound tables are built on the first
 * call of their accessor and stay unchanged afterwards. The two lookups hand out pointers into
 * those tables, so callers borrow entries and free nothing. Names are matched exactly, so their
 * irregular spellings, spaces included, are part of the data.
 */
#include "tools/assetgen/Manifest.h"

#include <map>

namespace ASSETGEN {
namespace {

// CharacterType order: 0 Dodo .. 6 Teal.
const std::vector<Bird> kBirds = {
    // name, voice, {body, belly, beak, legs, accent, extra}
    {"Dodo",
     "Dodo",
     {{128, 120, 150}, {184, 178, 196}, {222, 206, 122}, {236, 190, 64}, {244, 240, 230}, {78, 74, 62}}},
    {"Kiwi", "Kiwi", {{139, 94, 52}, {178, 134, 86}, {236, 222, 186}, {206, 184, 150}, {98, 64, 34}, {64, 42, 24}}},
    {"Kakapo",
     "Kakapo",
     {{104, 162, 46}, {196, 204, 92}, {170, 168, 156}, {156, 146, 136}, {54, 92, 30}, {216, 206, 122}}},
    {"Takahe",
     "Takahe",
     {{38, 70, 180}, {70, 112, 210}, {224, 38, 40}, {226, 54, 50}, {36, 132, 112}, {250, 250, 250}}},
    {"Cassowary", "Casso", {{34, 34, 40}, {52, 52, 60}, {70, 70, 74}, {160, 150, 112}, {40, 150, 232}, {222, 40, 44}}},
    {"Hoiho",
     "Hoiho",
     {{64, 88, 120}, {246, 246, 240}, {196, 112, 100}, {242, 142, 152}, {252, 222, 60}, {252, 232, 90}}},
    {"Teal", "Teal", {{30, 152, 152}, {214, 174, 124}, {52, 60, 72}, {242, 142, 40}, {28, 110, 72}, {246, 246, 246}}},
};

// Red, blue, green, yellow, in seat order. AddEffects lists its four aura names in this same order
// and passes the zero-based index, so reordering one list means reordering the other.
const std::array<Rgb, 4> kPlayerColours = {{{226, 52, 52}, {52, 112, 232}, {56, 184, 72}, {240, 200, 40}}};

// A grid: frames across, frames down, blank cells at the end, looping.
struct Grid {
    // The number of real frames is cols * rows - missing. A {3, 3, 2} grid has 9 cells and 7
    // frames, with the last two cells of the bottom row blank.
    int cols, rows, missing;
    // Goes into the entry unchanged: true for cycles such as idling and running, false for sheets
    // that play through once, such as a jump.
    bool loops;
};

// Per bird, in BirdAnim order (Idle .. Freeze); cols 0 means the bird has no such sheet.
struct BirdSheets {
    // Runs parallel to grids: names[i] and grids[i] describe the same animation. The names are
    // spelled out because they follow no single pattern, as in Dodo_KnockBack against
    // Kiwi_Knockback, or Takahe_Stun_v2.
    std::array<std::string, 9> names;
    std::array<Grid, 9> grids;
    // Kept apart because it can't be derived for every bird: the Kiwi's plain sheet is
    // Kiwi_SpecialAttack_Col but its hat sheet is Kiwi_Special_Hat. The other animations with a
    // hat sheet get their name by appending _Hat.
    std::string specialHatName;  // the hat variant of the special sheet
};

// Rows follow the order of kBirds, since AddBirds reads both with one index. The Hoiho's last grid
// has zero columns, which marks the sheet it does not have. Frame counts differ between birds for
// the same animation: the special is 4 * 4 - 3 = 13 frames for the Dodo and 9 * 9 - 9 = 72 for the
// Takahe.
const std::array<BirdSheets, 7> kBirdSheets = {{
    {{"Dodo_Idle", "Dodo_Jump", "Dodo_Run", "Dodo_Attack", "Dodo_SpecialAttack", "Dodo_KnockBack", "Dodo_Stun",
      "Dodo_Winning_Hat", "Dodo_Freeze"},
     {{{3, 3, 2, true},
       {4, 3, 3, false},
       {4, 3, 0, true},
       {3, 2, 0, false},
       {4, 4, 3, false},
       {3, 2, 0, false},
       {3, 3, 2, true},
       {4, 4, 4, false},
       {4, 3, 3, true}}},
     "Dodo_SpecialAttack_Hat"},
    {{"Kiwi_Idle", "Kiwi_Jump", "Kiwi_Run", "Kiwi_Attack", "Kiwi_SpecialAttack_Col", "Kiwi_Knockback", "Kiwi_Stun",
      "Kiwi_Win_Hat", "Kiwi_Freeze"},
     {{{4, 2, 0, true},
       {3, 3, 0, false},
       {4, 3, 0, true},
       {3, 2, 0, false},
       {7, 2, 0, false},
       {3, 2, 0, false},
       {4, 2, 0, true},
       {5, 2, 0, true},
       {4, 3, 3, true}}},
     "Kiwi_Special_Hat"},
    {{"Kakapo_Idle", "Kakapo_Jump", "Kakapo_Run", "Kakapo_Attack", "Kakapo_SpecialAttack", "Kakapo_Knockback",
      "Kakapo_Stun", "Kakapo_Win_Hat", "Kakapo_Freeze"},
     {{{4, 2, 0, true},
       {5, 2, 0, false},
       {4, 3, 0, true},
       {3, 2, 0, false},
       {7, 2, 0, false},
       {3, 2, 0, false},
       {4, 2, 0, false},
       {3, 3, 0, true},
       {4, 3, 3, true}}},
     "Kakapo_SpecialAttack_Hat"},
    {{"Takahe_Idle", "Takahe_Jump", "Takahe_Run", "Takahe_Attack", "Takahe_SpecialAttack", "Takahe_Knockback",
      "Takahe_Stun_v2", "Takahe_Winning_Hat", "Takahe_Freeze"},
     {{{3, 3, 2, true},
       {4, 3, 3, false},
       {4, 3, 0, true},
       {3, 2, 0, false},
       {9, 9, 9, false},
       {3, 2, 0, false},
       {3, 3, 2, true},
       {4, 3, 0, true},
       {4, 3, 3, true}}},
     "Takahe_SpecialAttack_Hat"},
    {{"Cassowary_Idle", "Cassowary_Jump", "Cassowary_Run", "Cassowary_Attack", "Cassowary_SpecialAttack",
      "Cassowary_Knockback", "Cassowary_Stun", "Cassowary_Win", "Cassowary_Freeze"},
     {{{3, 3, 2, true},
       {4, 3, 3, false},
       {4, 3, 0, true},
       {3, 2, 0, false},
       {5, 5, 2, false},
       {3, 2, 0, false},
       {3, 3, 2, false},
       {4, 4, 3, true},
       {4, 3, 3, true}}},
     "Cassowary_SpecialAttack_Hat"},
    {{"Hoiho_Idle", "Hoiho_Jump", "Hoiho_Run", "Hoiho_Attack", "Hoiho_SpecialAttack", "Hoiho_Knockback", "Hoiho_Stun",
      "Hoiho_Win", ""},
     {{{4, 2, 0, true},
       {5, 2, 0, false},
       {4, 3, 0, true},
       {3, 2, 0, false},
       {6, 3, 0, false},
       {3, 2, 0, false},
       {4, 2, 0, false},
       {5, 3, 0, true},
       {0, 0, 0, false}}},
     "Hoiho_SpecialAttack_Hat"},
    {{"Teal_Idle", "Teal_Jump", "Teal_Run", "Teal_Attack", "Teal_SpecialAttack", "Teal_Knockback", "Teal_Stun",
      "Teal_Win", "Teal_Freeze"},
     {{{3, 3, 2, true},
       {4, 3, 3, false},
       {4, 3, 0, true},
       {3, 2, 0, false},
       {4, 4, 3, false},
       {3, 2, 0, false},
       {3, 3, 2, false},
       {5, 5, 4, true},
       {4, 3, 3, true}}},
     "Teal_SpecialAttack_Hat"},
}};

// Names the screens use per bird: win banner, point-board stem, select prefix,
// win-screen flag and portrait (with its grid).
struct BirdScreenNames {
    // Banner, flag and portrait are complete texture names, while board and select are stems:
    // board gets _point0 to _point3 appended, select gets _HEAD and _INFO. The stems need not
    // match the bird's name, as with KKP for the Kakapo.
    std::string banner, board, select, flag, portrait;
    Grid portraitGrid;
};

// Same bird order as kBirds. Both portrait layouts hold the same number of frames: 7 * 7 - 2 = 47
// and 8 * 6 - 1 = 47. The Takahe's banner name has a space where the others have an underscore,
// and lookups need it exactly so.
const std::array<BirdScreenNames, 7> kScreenNames = {{
    {"Dodo_Wins", "Dodo", "DODO", "Flag_Dodo", "Dodo_Win_Final_512x512", {7, 7, 2, false}},
    {"Kiwi_Wins", "Kiwi", "KIWI", "Flag_Kiwi", "Kiwi_WinFINAL", {8, 6, 1, false}},
    {"Kakapo_Wins", "Kakapo", "KKP", "Flag_Kakapo", "Kakapo_WinFINAL", {8, 6, 1, false}},
    {"Takahe Wins", "Takahe", "TKH", "Flag_Takahe", "Takahe_Win_Final_512x512", {7, 7, 2, false}},
    {"Casso_Wins", "Casso", "CASSO", "Flag_Casso", "Casso_Win_Final_512x512", {7, 7, 2, false}},
    {"Hoiho_Wins", "Hoiho", "HOIHO", "Flag_Hoiho", "Hoiho_WinFINAL", {8, 6, 1, false}},
    {"Teal_Wins", "Teal", "TEAL", "Flag_Teal", "Teal_Win_Final_512x512", {7, 7, 2, false}},
}};

// Used for both sides of the square cell in each sheet that AddBirds makes, and for the extra Dodo
// sheet in AddEffects, so changing it resizes them together. Portraits, stands and badges set
// their own sizes.
const int kBirdCell = 128;  // a bird is about 110 px tall on a 1080p screen

// Collects rows in call order. Add makes a single picture and Sheet an animated one, and both
// return the new row so that a caller can adjust a field the parameters don't cover.
class TableBuilder {
public:
    // Grows by push_back, which may move every row to new memory, so a reference from Add or Sheet
    // is good only until the next row is added.
    std::vector<TextureEntry> rows;

    // The numbers a, b and c have no fixed meaning: each Art value gives them its own, such as
    // player, pose and hat for an indicator or theme and page for a page. Grid fields are not
    // touched here and stay as TextureEntry declares them.
    TextureEntry& Add(const std::string& name, const std::string& folder, int w, int h, Art art, int a = 0, int b = 0,
                      int c = 0, const std::string& text = "")
    {
        TextureEntry e;
        e.name = name;
        e.folder = folder;
        e.cellW = w;
        e.cellH = h;
        e.art = art;
        e.a = a;
        e.b = b;
        e.c = c;
        e.text = text;
        rows.push_back(e);
        // Refers to the stored copy, not to the local e, so changes made through it reach the
        // table.
        return rows.back();
    }
    // Adds the row first and then fills in the grid through the returned reference, which is still
    // valid because nothing is added in between. The size cw by ch is that of one cell, not of the
    // sheet: a 4 by 3 grid of 128 pixel cells covers 512 by 384.
    TextureEntry& Sheet(const std::string& name, const std::string& folder, int cw, int ch, Grid g, Art art, int a = 0,
                        int b = 0, int c = 0, const std::string& text = "")
    {
        TextureEntry& e = Add(name, folder, cw, ch, art, a, b, c, text);
        e.cols = g.cols;
        e.rows = g.rows;
        e.missing = g.missing;
        e.loops = g.loops;
        return e;
    }
};

// Each bird gives nine plain sheets and five hat sheets, 14 in all, except the Hoiho with 13
// because it lacks one plain sheet. That makes 6 * 14 + 13 = 97 rows.
void AddBirds(TableBuilder& t)
{
    for (int bird = 0; bird < 7; ++bird) {
        const std::string folder = "Characters/" + kBirds[bird].name;
        const BirdSheets& s = kBirdSheets[bird];
        for (int anim = 0; anim < 9; ++anim) {
            // Zero columns means no such sheet. Without this skip the table would gain an entry
            // with no cells to draw.
            if (s.grids[anim].cols == 0) continue;
            // The last argument becomes c, the hat flag, as 0 or 1. A win sheet has no separate
            // hat variant, so its own name decides: Dodo_Winning_Hat gives 1 and Teal_Win gives 0.
            // For every other animation the first test fails and the plain sheet gets 0.
            t.Sheet(s.names[anim], folder, kBirdCell, kBirdCell, s.grids[anim], Art::BirdSheet, bird, anim,
                    anim == int(BirdAnim::Win) && s.names[anim].find("_Hat") != std::string::npos);
            // Idle .. SpecialAttack have a variant wearing the hat, on the same grid.
            if (anim <= int(BirdAnim::Special)) {
                // The special takes its listed name and the four before it are derived, so
                // Kiwi_Run becomes Kiwi_Run_Hat.
                const std::string hatName = anim == int(BirdAnim::Special) ? s.specialHatName : s.names[anim] + "_Hat";
                // Bird, animation and grid are the same as for the plain sheet, so both have the
                // same frames in the same cells and differ only in name and in c = 1.
                t.Sheet(hatName, folder, kBirdCell, kBirdCell, s.grids[anim], Art::BirdSheet, bird, anim, 1);
            }
        }
    }
}

// Adds the hat, the cursor, the player indicators and the pictures shown at the end of a round.
void AddGameUi(TableBuilder& t)
{
    t.Add("Tipare", "Game_UI/Tipare", 128, 128, Art::Hat);
    // The extension is set in the same statement, while the returned reference is sure to be
    // valid.
    t.Add("leafcursor", "Game_UI/Cursor", 64, 64, Art::LeafCursor).extension = ".cur";
    // Makes 4 * 2 * 6 = 48 pictures. Player 2 with the hat and k = 3 is Indicator_P2_Hat_3, with a
    // = 2, b = 3 and c = 1. The player number counts from 1 here, whereas the auras count from 0.
    for (int p = 1; p <= 4; ++p)
        for (int hat = 0; hat <= 1; ++hat)
            for (int k = 0; k <= 5; ++k)
                t.Add("Indicator_P" + std::to_string(p) + (hat ? "_Hat_" : "_") + std::to_string(k),
                      "Game_UI/Indicators", 128, 128, Art::Indicator, p, k, hat);
    const std::string roundEnd = "Game_UI/RoundEnd";
    t.Add("Border_win_white", roundEnd, 1024, 136, Art::WinBorder);
    for (int bird = 0; bird < 7; ++bird) {
        // Built from the bird's full name, not its banner name, so the picture Casso_Wins reads
        // CASSOWARY WINS!
        std::string shout = kBirds[bird].name + " WINS!";
        // Capitals are made one char at a time, which suits these names because they are plain
        // ASCII.
        for (char& ch : shout) ch = char(toupper(ch));
        t.Add(kScreenNames[bird].banner, roundEnd, 648, 112, Art::WinBanner, bird, 0, 0, shout);
        // Runs from 0 to 3 inclusive, since a bird without a point needs a board too: four boards
        // per bird and 28 in all. The rules page says that three points win, so a longer match
        // would need more boards here as well as new wording there.
        for (int points = 0; points <= 3; ++points)
            t.Add(kScreenNames[bird].board + "_point" + std::to_string(points), roundEnd, 128, 128, Art::PointBoard,
                  bird, points);
    }
}

// Everything goes into one folder. Entries made with Sheet are animated, those made with Add are
// still pictures, and where several share an Art value the number in a tells them apart.
void AddEffects(TableBuilder& t)
{
    const std::string vfx = "VFX";
    // The three dust sheets share one recipe, with a as 0 for jumping, 1 for landing and 2 for
    // running. The running one has 6 frames, the others 8.
    t.Sheet("VFX_JumpDust", vfx, 128, 128, {4, 2, 0, false}, Art::Dust, 0);
    t.Sheet("VFX_LandDust", vfx, 128, 128, {4, 2, 0, false}, Art::Dust, 1);
    t.Sheet("VFX_RunDust", vfx, 128, 128, {3, 2, 0, false}, Art::Dust, 2);
    t.Sheet("VFX_Knockback", vfx, 128, 128, {3, 2, 0, false}, Art::Impact);
    // The position in this list is also the number passed as a, so it has to keep the red, blue,
    // green, yellow order of kPlayerColours.
    const char* auras[4] = {"VFX_Aura_Red", "VFX_Aura_Blue", "VFX_Aura_Green", "VFX_Aura_Yellow"};
    for (int p = 0; p < 4; ++p) t.Sheet(auras[p], vfx, 128, 128, {4, 2, 0, true}, Art::Aura, p);
    t.Add("VFX_FakeHat", vfx, 128, 128, Art::FakeHat);
    t.Add("VFX_KiwiParticle", vfx, 64, 64, Art::Feather);
    // The two leaves count from 1, to match the digit in their names.
    t.Add("VFX_KakapoParticle1", vfx, 64, 64, Art::Leaf, 1);
    t.Add("VFX_KakapoParticle2", vfx, 64, 64, Art::Leaf, 2);
    t.Sheet("VFX_KakapoShield", vfx, 192, 192, {4, 2, 0, true}, Art::Shield);
    t.Sheet("VFX_Fire", vfx, 160, 160, {4, 2, 0, true}, Art::Fire);
    t.Sheet("VFX_HoihoAOE", vfx, 192, 192, {4, 2, 0, false}, Art::FrostRing);
    t.Sheet("VFX_TealEgg", vfx, 128, 128, {5, 5, 3, false}, Art::TealEgg);  // the Teal sets this grid
    t.Sheet("VFX_TealChick", vfx, 64, 64, {4, 1, 0, true}, Art::TealChick);
    // Here a picks between the two words' styles, 0 for READY? and 1 for RUMBLE!, while the word
    // itself travels in text.
    t.Add("VFX_ReadyText", vfx, 768, 192, Art::BigWord, 0, 0, 0, "READY?");
    t.Add("VFX_RumbleText", vfx, 768, 192, Art::BigWord, 1, 0, 0, "RUMBLE!");
    t.Sheet("VFX_TipareSpark", vfx, 64, 64, {4, 2, 0, true}, Art::Sparkle);
    t.Add("VFX_WaterDroplet", vfx, 48, 64, Art::Droplet);
    t.Sheet("VFX_StagSmoke", vfx, 192, 192, {4, 2, 0, false}, Art::Smoke);
    t.Add("BoundingBox", vfx, 128, 128, Art::OutlineBox);
    t.Add("BoundingCircle", vfx, 128, 128, Art::OutlineCircle);
    // The texture the engine gives entities tagged "Enemy": the Dodo standing.
    t.Sheet("Dodo_Animate_Idle_512x512", vfx, kBirdCell, kBirdCell, kBirdSheets[0].grids[0], Art::BirdSheet, 0,
            int(BirdAnim::Idle), 0);
}

// Adds the main menu, the rules and controls pages and the pause menu. Wording is handed over as
// text with line ends in it, and the first line is the heading where there are several.
void AddMenus(TableBuilder& t)
{
    const std::string menu = "Menu/MainMenu";
    // The theme is cast to int because a row's parameters are plain ints. The same cast appears
    // wherever a background, page or arena piece needs its theme.
    t.Add("MainMenu_Background", menu, 960, 540, Art::Background, int(Theme::Menu));
    t.Add("MainMenu_Title", menu, 1024, 256, Art::Title, 0, 0, 0, "MARROWGALE\nFOUR BIRDS, ONE HAT");
    t.Add("Button_Start", menu, 400, 100, Art::Button, 0, 0, 0, "START");
    t.Add("Button_HowToPlay", menu, 400, 100, Art::Button, 0, 0, 0, "HOW TO PLAY");
    t.Add("Button_Options", menu, 400, 100, Art::Button, 0, 0, 0, "OPTIONS");
    t.Add("Button_Credits", menu, 400, 100, Art::Button, 0, 0, 0, "CREDITS");
    t.Add("Button_Quit", menu, 400, 100, Art::Button, 0, 0, 0, "QUIT");
    // The a of a button selects its look: 0 for ordinary menu entries, 1 for yes, 2 for no and 3
    // for the cutscene's skip button.
    t.Add("Button_Yes", menu, 512, 100, Art::Button, 1, 0, 0, "YES");
    t.Add("Button_No", menu, 512, 100, Art::Button, 2, 0, 0, "NO");
    t.Add("Panel_QuitConfirm", menu, 648, 243, Art::Panel, 0, 0, 0, "QUIT THE GAME?\nYour birds will miss you.");

    const std::string how = "Menu/HowToPlay";
    // These are only words to draw. Nothing here reads the game's real key bindings, times or
    // scores, so a change to those has to be repeated in this text by hand.
    const std::string rules =
        "HOW TO PLAY\n"
        "Grab the golden Tipare and keep it on your head.\n"
        "Hold it long enough and you score a point.\n"
        "Peck, shove and use your special to knock it loose.\n"
        "Watch out for the arena: rocks fall, lava flows, sheep bounce.\n"
        "The first bird to three points wins the match!";
    const std::string controls =
        "CONTROLS\n"
        "Keyboard 1: W A S D to move and jump, F attack, G special\n"
        "Keyboard 2: arrow keys to move and jump, / attack, . special\n"
        "Gamepad: stick to move, A jump, B attack, Y special\n"
        "Escape or Enter (a pad's Start) pauses the match\n"
        "A special needs eight seconds to come back";
    // The same two pages on three screens, each with the keys that work there:
    // the control selection's rules pop-up, the how-to-play screen and the pause menu.
    struct PageSet {
        // Texture name of the rules page.
        const char* game;
        // Texture name of the controls page. It shares its name with the local string above, so in
        // the loop below set.controls is the picture's name and plain controls is its wording.
        const char* controls;
        // The end of the hint line on both pages: the keys that leave or continue on that
        // particular screen.
        const char* leave;
    };
    const PageSet pageSets[3] = {
        {"HowtoPlay_Game_AFContinue", "HowtoPlay_Controls_AFContinue", "F, ENTER OR PAD A: CONTINUE"},
        {"HowtoPlay_Game", "HowtoPlay_Controls", "G, ENTER, ESCAPE OR PAD B: MAIN MENU"},
        {"HowtoPlay_Game_Pause", "HowtoPlay_Controls_Pause", "F OR PAD A: BACK     ESCAPE OR START: RESUME"}};
    // Three sets of two pages give six rows. The body text is the same in each set and only the
    // name and the final hint differ.
    for (const PageSet& set : pageSets) {
        // The closing line starts with a bar and holds the key hints, a form that every Page row
        // in this table follows. The bar has to come right after a line end, which is why the two
        // are joined here. The 0 in b marks the rules page.
        t.Add(set.game, how, 960, 540, Art::Page, int(Theme::HowTo), 0, 0,
              rules + "\n|D OR STICK RIGHT: CONTROLS     " + set.leave);
        // Same layout with b = 1 for the controls page. The hint points left here and right on the
        // rules page, so the pair leads back and forth.
        t.Add(set.controls, how, 960, 540, Art::Page, int(Theme::HowTo), 1, 0,
              controls + "\n|A OR STICK LEFT: RULES     " + set.leave);
    }

    const std::string pause = "Menu/Pause";
    // For panels a is the variant: 1 for this tall one, 0 for the yes or no questions and 2 for
    // the notices on the control selection.
    t.Add("Pause_Panel", pause, 504, 576, Art::Panel, 1, 0, 0, "PAUSED");
    t.Add("Pause_Resume", pause, 512, 100, Art::Button, 0, 0, 0, "RESUME");
    t.Add("Pause_Restart", pause, 512, 100, Art::Button, 0, 0, 0, "RESTART");
    t.Add("Pause_HowToPlay", pause, 512, 100, Art::Button, 0, 0, 0, "HOW TO PLAY");
    t.Add("Pause_Quit", pause, 512, 100, Art::Button, 0, 0, 0, "QUIT");
    t.Add("Pause_Back", pause, 512, 100, Art::Button, 0, 0, 0, "BACK");
    t.Add("Pause_RestartConfirm", pause, 648, 243, Art::Panel, 0, 0, 0,
          "RESTART THE MATCH?\nEvery point goes back to zero.");
}

// Adds the scenes outside the arenas, one block per scene with a local string for its folder.
// Numbers in names usually count from 1, while many of the parameters passed on count from 0.
void AddScreens(TableBuilder& t)
{
    const std::string splash = "Scenes/SplashScreen";
    // Each logo has its own number in a, 0 to 3, so they are four separate designs and not one
    // design with different words.
    t.Add("Ostralogo_2", splash, 864, 252, Art::Logo, 0, 0, 0, "OSTRA\nGAMES");
    t.Add("FMOD", splash, 492, 130, Art::Logo, 1, 0, 0, "SOUND BY\nSDL2 MIXER");
    t.Add("Mallowfen_Logo", splash, 540, 540, Art::Logo, 2, 0, 0, "MALLOWFEN");
    t.Add("VorIve", splash, 960, 540, Art::Logo, 3, 0, 0, "MARROWGALE\nA GAME ABOUT BIRDS AND ONE VERY IMPORTANT HAT");

    const std::string cut = "Scenes/Cutscene";
    t.Add("SKIP BUTTON", cut, 320, 76, Art::Button, 3, 0, 0, "SKIP >>");
    // The array length and the loop bound below are both 6 and must change together. Sentence i
    // goes on the panel named i + 1, so the first one is on Cutscene_Panel1 with a = 0.
    const char* story[6] = {"Long ago the islands kept one treasure: the golden Tipare.",
                            "Seven birds saw it shine.",
                            "Every one of them wanted it.",
                            "Feathers flew from the forest to the falls.",
                            "The Tipare tumbled from head to head.",
                            "Who will wear it now?"};
    for (int i = 0; i < 6; ++i)
        t.Add("Cutscene_Panel" + std::to_string(i + 1), cut, 800, 450, Art::CutscenePanel, i, 0, 0, story[i]);

    const std::string credit = "Scenes/Credit";
    const char* credits[5] = {
        "MARROWGALE\nA local-multiplayer arena game for up to four birds\nMade by the Marrowgale project",
        "ENGINE AND GAME\nOur own small 2D engine: entities, scenes, sprites, physics, sound, scripts\nAn in-game "
        "editor for every scene",
        "ART AND SOUND\nEvery picture and every sound is drawn and synthesised\nby the project's own generator, from "
        "simple shapes and waves",
        "BUILT WITH\nSDL2, SDL2_mixer, OpenGL, GLEW, GLM, FreeType, stb, LuaJIT,\nDear ImGui, Box2D, RapidJSON, "
        "GoogleTest, LAME, Liberation fonts",
        "THANK YOU FOR PLAYING!\nDodo, Kiwi, Kakapo, Takahe, Cassowary, Hoiho and Teal\nwill be waiting for the next "
        "match"};
    // The page number goes into b from 0, while the name counts from 1. The std::string around
    // credits[i] is needed because two C strings can't be joined with a plus sign.
    for (int i = 0; i < 5; ++i)
        t.Add("Creditscreen_" + std::to_string(i + 1), credit, 960, 540, Art::Page, int(Theme::Credits), i, 0,
              std::string(credits[i]) + "\n|F, ENTER OR PAD A: NEXT PAGE");

    const std::string ctl = "Scenes/ControlSelection";
    // Indexed by d, so one letter ends the name and the same number goes into b: P3K is seat 3
    // with a keyboard, a = 3 and b = 1. Four seats with three devices make 12 rows.
    const char* devices = "DKC";  // none, keyboard, gamepad
    for (int seat = 1; seat <= 4; ++seat)
        for (int d = 0; d < 3; ++d)
            t.Add("P" + std::to_string(seat) + devices[d], ctl, 336, 120, Art::SeatRow, seat, d);
    t.Add("P1Token", ctl, 536, 278, Art::Token, 1, 0, 0, "KEYBOARD\nW A S D   F   G");
    t.Add("P2Token", ctl, 536, 278, Art::Token, 2, 0, 0, "KEYBOARD\nARROWS   /   .");
    t.Add("ContToken", ctl, 536, 278, Art::Token, 3, 0, 0, "GAMEPAD");
    // The run of five line ends leaves four empty lines between the heading and the hint line.
    t.Add("Player_CONFIRM", ctl, 960, 540, Art::Page, int(Theme::Controls), 2, 0,
          "READY TO FLY?\n\n\n\n\n|F OR PAD A: CONFIRM     G OR PAD B: CHANGE SEATS");
    t.Add("PLAYERS", ctl, 504, 252, Art::Title, 1, 0, 0, "PLAYERS");
    t.Add("Popup_Notice", ctl, 648, 243, Art::Panel, 2, 0, 0,
          "PLAYERS 1 AND 2 MUST JOIN\nGive both of them a keyboard or a gamepad.");
    t.Add("Popup_Notice_2", ctl, 648, 243, Art::Panel, 2, 0, 0, "NO GAPS, PLEASE\nSeat player 3 before player 4.");
    // For a background with text, the first line is the heading, the second holds labels separated
    // by bars and the third the key hints. The bar divides a line here, whereas on a page it opens
    // the last one. The option screen's background uses the same layout.
    t.Add("Cont_BG", ctl, 1120, 630, Art::Background, int(Theme::Controls), 0, 0,
          "CHOOSE YOUR CONTROLS\nGAMEPAD|NONE|KEYBOARD\nW / S OR STICK: SEAT     F OR PAD A: CHANGE DEVICE     ENTER "
          "OR START: DONE     "
          "G, ESCAPE OR PAD B: MAIN MENU");
    t.Add("Seat_Overlay", ctl, 336, 120, Art::SeatOverlay, 0, 0, 0, "FULL");
    t.Add("Seat_Highlight", ctl, 1296, 128, Art::Frame, 0);

    const std::string opt = "Scenes/Option";
    // Here a is the state shown, 1 for on and 0 for off, with the matching word in text.
    t.Add("YES_FS", opt, 256, 112, Art::Toggle, 1, 0, 0, "ON");
    t.Add("NO_FS", opt, 256, 112, Art::Toggle, 0, 0, 0, "OFF");
    // Six bars, from 0 for silent up to 5, so a volume setting needs exactly these steps to find
    // its picture.
    for (int v = 0; v <= 5; ++v) t.Add("VOL_" + std::to_string(v), opt, 448, 112, Art::VolumeBar, v);
    t.Add("Options_Background", opt, 1120, 630, Art::Background, int(Theme::Options), 0, 0,
          "OPTIONS\nFULL SCREEN|SOUND EFFECTS|MUSIC\nW / S OR STICK: CHOOSE     F, ENTER OR PAD A: CHANGE     D OR "
          "STICK RIGHT: SEATS     "
          "G, ESCAPE OR PAD B: MAIN MENU");
    t.Add("Options_RowFrame", opt, 1296, 160, Art::Frame, 1);

    const std::string cs = "Scenes/CharacterSelection";
    for (int p = 1; p <= 4; ++p) t.Add("Player" + std::to_string(p) + "_Cursor", cs, 128, 128, Art::PlayerCursor, p);
    // Starts at -1, which stands for the random choice and has no bird row. Eight choices with two
    // badges each give 16 rows, and -1 is passed on in a so that the art can tell it apart.
    for (int bird = -1; bird < 7; ++bird) {
        // The test has to come before the table is read, since index -1 would lie outside
        // kScreenNames. Only the chosen side of the conditional is evaluated.
        const std::string stem = bird < 0 ? "RANDOM" : kScreenNames[bird].select;
        t.Add(stem + "_HEAD", cs, 224, 224, Art::BirdBadge, bird, 0);
        t.Add(stem + "_INFO", cs, 224, 224, Art::BirdBadge, bird, 1);
    }
    // Uses the full bird name, so the Cassowary is Stand_Cassowary here although its badges start
    // with CASSO. Random has no stand, hence the start at 0.
    for (int bird = 0; bird < 7; ++bird) t.Add("Stand_" + kBirds[bird].name, cs, 256, 256, Art::BirdStand, bird);
    for (int n = 1; n <= 3; ++n) t.Add("Countdown_" + std::to_string(n), cs, 320, 320, Art::Countdown, n);
    // Page numbers in b carry on from the pages of other screens: 0 rules, 1 controls, 2 confirm,
    // 3 birds and 4 specials. The credits number their own pages from 0 again, under their own
    // theme.
    t.Add("CharSelect_InfoPage", cs, 960, 540, Art::Page, int(Theme::Menu), 3, 0,
          "THE BIRDS\n"
          "DODO: sturdy and stubborn, never gives up a hat\n"
          "KIWI: small, quick and hard to catch\n"
          "KAKAPO: heavy and brave, hides behind a leafy shield\n"
          "TAKAHE: charges through anything in its way\n"
          "CASSOWARY: tall, fast and sometimes on fire\n"
          "HOIHO: a penguin with a freezing stare\n"
          "TEAL: a duck who brings the whole family\n"
          "|D OR STICK RIGHT: SPECIALS     G OR PAD B: CLOSE");
    t.Add("CharSelect_PowerPage", cs, 960, 540, Art::Page, int(Theme::Menu), 4, 0,
          "SPECIALS\n"
          "DODO: throws six fake hats to fool everyone\n"
          "KIWI: a spray of feathers that slows the others\n"
          "KAKAPO: a shield that stops every attack for three seconds\n"
          "TAKAHE: three seconds of charging that knocks birds flying\n"
          "CASSOWARY: catches fire, runs faster and hits three times as hard\n"
          "HOIHO: a burst of frost that freezes everyone close by\n"
          "TEAL: lays an egg that hatches six angry chicks\n"
          "|A OR STICK LEFT: BIRDS     G OR PAD B: CLOSE");
    t.Add("CharSelect_Background", cs, 960, 540, Art::Background, int(Theme::Sea), 1, 0,
          "CHOOSE YOUR BIRD\nHOLD F OR PAD A: PICK     G OR PAD B: DROP     E OR PAD X: ABOUT THE BIRDS");
    // Clouds are numbered variants that other scenes use again under other names: variant 0 also
    // serves as PostWin_Cloud and Rock_Cloud1.
    t.Add("CharSelect_Cloud1", cs, 512, 256, Art::Cloud, 0);
    t.Add("CharSelect_Cloud2", cs, 384, 192, Art::Cloud, 1);
    t.Add("CharSelect_WaterFront", cs, 1024, 128, Art::WaterStrip, 0);
    t.Add("CharSelect_WaterBack", cs, 1024, 128, Art::WaterStrip, 1);

    const std::string map = "Scenes/MapSelection";
    struct Icon {
        // The common start of the plain and the glowing sheet's names.
        const char* stem;
        // Shared by both sheets, so switching between plain and glowing keeps the frame count.
        // Counts vary by island: 4 * 3 - 2 = 10 for the volcano and 5 * 5 - 4 = 21 for the rocks.
        Grid grid;
    };
    // Random, Forest, Caves, Volcano, Rocks, Waterfalls
    const Icon icons[6] = {{"Random_icon", {3, 3, 2, true}},     {"Forest_icon", {4, 3, 3, true}},
                           {"Waitomo_icon", {4, 3, 3, true}},    {"Volcano_icon", {4, 3, 2, true}},
                           {"Castlehill_icon", {5, 5, 4, true}}, {"Kitekitefalls_icon", {4, 3, 3, true}}};
    // Same order as icons, as index i reads both. The words shown are not the stems: Waitomo_icon
    // is labelled CAVES.
    const char* iconWords[6] = {"RANDOM", "FOREST", "CAVES", "VOLCANO", "ROCKS", "FALLS"};
    for (int i = 0; i < 6; ++i) {
        // The 512x512 is only part of the name; the cell is 128 by 128.
        t.Sheet(std::string(icons[i].stem) + "_512x512", map, 128, 128, icons[i].grid, Art::MapIcon, i, 0, 0,
                iconWords[i]);
        // Differs from the plain sheet by b = 1. Its name has no underscore between Glow and the
        // size.
        t.Sheet(std::string(icons[i].stem) + "_Glow512x512", map, 128, 128, icons[i].grid, Art::MapIcon, i, 1, 0,
                iconWords[i]);
    }
    t.Sheet("Boat_Idle_512x512", map, 176, 176, {3, 3, 2, true}, Art::Boat, 0);
    t.Sheet("Boat_Map_512x512", map, 176, 176, {4, 4, 3, true}, Art::Boat, 1);
    t.Add("MapSlt_SeaMap", map, 720, 729, Art::SeaMap);
    t.Add("MapSlt_Compass", map, 256, 256, Art::Compass);
    t.Add("MapSlt_Wave", map, 192, 64, Art::Wave);
    t.Add("MapSlt_Buoy", map, 128, 192, Art::Buoy);
    // A column at the map's left edge, where no island passes when the map scrolls.
    t.Add("MapSlt_Title", map, 288, 576, Art::Title, 4, 0, 0,
          "CHOOSE AN ISLAND\nA / D OR STICK: TURN\nW OR PAD A: SAIL\nS OR PAD X: BACK\nF OR PAD B: LAND");

    t.Add("TempLoad", "Scenes/Loading", 960, 540, Art::Background, int(Theme::Loading), 0, 0, "LOADING...");
    t.Add("Curtain_CloudLeft", "Scenes/Common", 512, 512, Art::CurtainCloud, 0);
    t.Add("Curtain_CloudRight", "Scenes/Common", 512, 512, Art::CurtainCloud, 1);

    const std::string win = "Scenes/WinScreen";
    for (int bird = 0; bird < 7; ++bird) {
        // A waving flag of 5 * 4 = 20 frames that loops, while the portrait below plays once
        // through its 47.
        t.Sheet(kScreenNames[bird].flag, win, 96, 112, {5, 4, 0, true}, Art::Flag, bird);
        t.Sheet(kScreenNames[bird].portrait, win, 96, 96, kScreenNames[bird].portraitGrid, Art::BirdPortrait, bird);
    }
    // Nine cells less three blank ones leave 6 frames, so the whole bottom row is empty. Each cell
    // is 480 by 270, whatever size the name gives.
    t.Sheet("Medal design_1920x1080", win, 480, 270, {3, 3, 3, false}, Art::Medal);
    t.Add("WinScreen_Background", win, 960, 540, Art::Background, int(Theme::Win));
    t.Add("WinScr_Title", win, 1024, 224, Art::Title, 3, 0, 0, "WINNER!");

    const std::string post = "Scenes/PostWinSelection";
    t.Add("PostWin_Background", post, 960, 540, Art::Background, int(Theme::PostWin));
    t.Add("PostWin_Title", post, 864, 160, Art::Title, 2, 0, 0, "WHAT NEXT?");
    t.Add("PW_PlayAgain", post, 648, 100, Art::Button, 0, 0, 0, "PLAY AGAIN");
    t.Add("PW_ChooseMap", post, 648, 100, Art::Button, 0, 0, 0, "CHOOSE ANOTHER MAP");
    t.Add("PW_ChooseBirds", post, 648, 100, Art::Button, 0, 0, 0, "CHOOSE OTHER BIRDS");
    t.Add("PW_MainMenu", post, 648, 100, Art::Button, 0, 0, 0, "MAIN MENU");
    t.Add("PW_Quit", post, 648, 100, Art::Button, 0, 0, 0, "QUIT");
    t.Add("PostWin_Cloud", post, 512, 256, Art::Cloud, 0);
}

// Gives all five arenas the same basic set in a loop and then adds the props that belong to only
// one of them. The Forest has no props of its own.
void AddArenas(TableBuilder& t)
{
    struct Arena {
        const char* name;
        Theme theme;
    };
    // The name serves as folder and as the start of each texture name, so Rock gives Scenes/Rock
    // and Rock_Ground. The folders written out further down have to match these names to land in
    // the same place.
    const Arena arenas[5] = {{"Forest", Theme::Forest},
                             {"Cave", Theme::Cave},
                             {"Volcano", Theme::Volcano},
                             {"Rock", Theme::Rock},
                             {"Waterfall", Theme::Waterfall}};
    for (const Arena& a : arenas) {
        const std::string folder = std::string("Scenes/") + a.name;
        const std::string stem = a.name;
        // Four rows per arena, 20 in all. Size and recipe are the same everywhere and only the
        // theme changes, so a new arena needs just one more line in the list above.
        t.Add(stem + "_Background", folder, 1120, 630, Art::Background, int(a.theme));
        t.Add(stem + "_Ground", folder, 1440, 144, Art::Ground, int(a.theme));
        // The wide and the small platform are both 96 high and differ in width, with b as 0 or 1.
        t.Add(stem + "_Platform", folder, 432, 96, Art::Platform, int(a.theme), 0);
        t.Add(stem + "_PlatformSmall", folder, 272, 96, Art::Platform, int(a.theme), 1);
    }
    const std::string cave = "Scenes/Cave";
    t.Add("Cave_Stalagmite_Big", cave, 144, 336, Art::Stalagmite, 0);
    t.Add("Cave_Stalagmite_Small", cave, 96, 208, Art::Stalagmite, 1);
    t.Add("Cave_DripLedge", cave, 96, 64, Art::DripLedge);

    const std::string vol = "Scenes/Volcano";
    t.Add("Volcano_GeyserBase", vol, 288, 96, Art::GeyserBase);
    t.Add("Volcano_GeyserStrip", vol, 112, 336, Art::GeyserStrip);
    t.Add("Volcano_GeyserSplash", vol, 192, 96, Art::GeyserSplash);
    // The three sheets are the stages of one flow, numbered 0 to 2 with 14, 9 and 5 frames. Only
    // the middle one loops, so it can last as long as needed between a start and an end that play
    // once.
    t.Sheet("Lava_Start", vol, 192, 192, {5, 3, 1, false}, Art::Lava, 0);
    t.Sheet("Lava_Flow", vol, 192, 192, {5, 2, 1, true}, Art::Lava, 1);
    t.Sheet("Lava_End", vol, 192, 192, {3, 2, 1, false}, Art::Lava, 2);
    t.Add("Volcano_LavaPool", vol, 640, 128, Art::LavaPool);
    // Passes 2, 3 and 4, which leaves cloud variants 0 and 1 to the other scenes.
    for (int i = 1; i <= 3; ++i) t.Add("Volcano_Cloud" + std::to_string(i), vol, 448, 192, Art::Cloud, 1 + i);

    const std::string rock = "Scenes/Rock";
    // Sheep sheets are numbered 0 to 3. Walking and sleeping loop, while the two bounces play
    // once.
    t.Sheet("Sheep_Walk", rock, 128, 128, {3, 2, 0, true}, Art::Sheep, 0);
    t.Sheet("Sheep_Sleep", rock, 128, 128, {4, 2, 0, true}, Art::Sheep, 1);
    t.Sheet("Sheep_WalkBounce", rock, 128, 128, {4, 2, 0, false}, Art::Sheep, 2);
    t.Sheet("Sheep_Bounce", rock, 128, 128, {4, 2, 0, false}, Art::Sheep, 3);
    t.Add("Rock_Cloud1", rock, 448, 192, Art::Cloud, 0);
    t.Add("Rock_Cloud2", rock, 384, 192, Art::Cloud, 1);

    t.Sheet("Waterfall_Dragonfly", "Scenes/Waterfall", 256, 128, {4, 1, 0, true}, Art::Dragonfly);
}

// The order of these calls is the order of the table, and it also decides which row FindTexture
// returns should two share a name: the earlier one. The return copies rows out of the builder, so
// no reference into t outlives this function.
std::vector<TextureEntry> BuildTextures()
{
    TableBuilder t;
    AddBirds(t);
    AddGameUi(t);
    AddEffects(t);
    AddMenus(t);
    AddScreens(t);
    AddArenas(t);
    return t.rows;
}

// Fills the sound table in one pass. Each row names its kind, its length in seconds and the
// synthesiser recipe, with a and b as that recipe's parameters.
std::vector<SoundEntry> BuildSounds()
{
    std::vector<SoundEntry> s;
    // Captures s by reference so that each call appends to the vector being returned. Leaving out
    // a and b gives 0, which suits recipes with a single variant.
    auto add = [&](const std::string& name, SoundKind kind, float seconds, Synth synth, int a = 0, int b = 0) {
        SoundEntry e;
        e.name = name;
        e.kind = kind;
        e.seconds = seconds;
        e.synth = synth;
        e.a = a;
        e.b = b;
        s.push_back(e);
    };
    using K = SoundKind;
    // Numbered variants pass their number in a, so seven footsteps come from one recipe.
    for (int i = 1; i <= 7; ++i) add("SFX_N_KTK_Footsteps" + std::to_string(i), K::Effect, 0.16f, Synth::Footstep, i);
    for (int i = 1; i <= 5; ++i)
        add("SFX_N_KTK Sound effects_Jump" + std::to_string(i), K::Effect, 0.32f, Synth::Jump, i);
    add("SFX_N_KTK Sound effects_Dizzy1", K::Effect, 1.0f, Synth::Dizzy, 1);
    add("SFX_N_KTK Sound effects_Dizzy2", K::Effect, 1.1f, Synth::Dizzy, 2);
    add("SFX_N_KTK Sound effects_Hit", K::Effect, 0.35f, Synth::Hit);

    // Voices: line 0 Attack, 1 Special, 2 Victory, 3 Knockback.
    const char* lines[4] = {"_Attack", "_Special", "_Victory", "_Knockback"};
    // Length depends on the line and not on the bird. Seven birds with four lines give 28 voices,
    // and the names use the short voice name: SFX_V_Casso_Victory has a = 4, b = 2 and lasts 1.4
    // seconds.
    const float lengths[4] = {0.3f, 0.8f, 1.4f, 0.5f};
    for (int bird = 0; bird < 7; ++bird)
        for (int line = 0; line < 4; ++line)
            add("SFX_V_" + kBirds[bird].voice + lines[line], K::Voice, lengths[line], Synth::Voice, bird, line);

    // Tunes: b is the tune's recipe number in the synthesiser.
    add("Music_MainMenu_short", K::Music, 32.0f, Synth::Tune, 0);
    // The tune number, 0 to 8 over these nine rows, is the argument right after the recipe, so it
    // is stored in a while b keeps its 0.
    add("Music_Forest", K::Music, 30.0f, Synth::Tune, 1);
    add("Music_Cave", K::Music, 40.0f, Synth::Tune, 2);
    add("Music_Volcano", K::Music, 27.43f, Synth::Tune, 3);
    add("Music_Rock", K::Music, 30.48f, Synth::Tune, 4);
    add("Music_Waterfall", K::Music, 36.92f, Synth::Tune, 5);
    add("Music_MapSelect", K::Music, 38.4f, Synth::Tune, 6);
    // The last two tunes are jingles and not music, though they use the same recipe.
    add("Music_Cinematic_Full", K::Jingle, 36.0f, Synth::Tune, 7);
    add("Music_Victory", K::Jingle, 7.0f, Synth::Tune, 8);

    add("SFX_E_Forest", K::Loop, 16.0f, Synth::ForestAir);
    add("SFX_E_Droplet", K::Loop, 12.0f, Synth::CaveDrips);
    add("SFX_E_Geyser", K::Loop, 12.0f, Synth::Geyser);
    add("SFX_E_Rock", K::Loop, 14.0f, Synth::RockWind);
    add("SFX_E_Waterfall", K::Loop, 12.0f, Synth::Waterfall);
    // The shaking is a loop, since it may have to go on for a while, and the drop that follows is
    // a single effect.
    add("SFX_E_Stalagmite_Shake", K::Loop, 10.0f, Synth::Rumble);
    add("SFX_E_Stalagmite_Drop", K::Effect, 1.6f, Synth::StoneCrash);
    add("SFX_E_LavaFlow", K::Effect, 1.5f, Synth::LavaGloop);
    for (int i = 1; i <= 4; ++i) add("SFX_E_Sheep" + std::to_string(i), K::Effect, 0.8f, Synth::Sheep, i);
    add("SFX_E_Dragonfly_1", K::Effect, 1.2f, Synth::Dragonfly, 1);
    add("SFX_E_Dragonfly_2", K::Effect, 1.2f, Synth::Dragonfly, 2);

    add("SFX_O_Tock", K::Effect, 0.09f, Synth::Tock);
    add("SFX_O_Beep", K::Effect, 0.15f, Synth::Beep);
    add("SFX_O_Click", K::Effect, 0.16f, Synth::Click);
    // Differs from the click above only in its first letter, yet it is a separate and longer sound
    // with its own recipe. Both names must stay as they are.
    add("EFX_O_Click", K::Effect, 0.5f, Synth::MapClick);
    add("SFX_E_Map_Wave", K::Loop, 12.0f, Synth::Waves);
    add("SFX_E_Map_Buoy", K::Loop, 12.0f, Synth::Buoy);
    // The splash starts this anew every frame of its second card: it must stay short.
    add("SFX_Mallowfen_Reverb", K::Effect, 0.4f, Synth::Reverb);
    return s;
}

}  // namespace

// Returns the table itself, so a bird's position in it is the number used in a or b by the texture
// and voice rows.
const std::vector<Bird>& Birds() { return kBirds; }

// The static local is built on the first call and, by the language rules, only once even if
// threads race to it. As it is const and lives until the program ends, pointers to its rows stay
// valid. Building reads this unit's bird tables, so the first call belongs after start-up has
// initialised them.
const std::vector<TextureEntry>& Textures()
{
    static const std::vector<TextureEntry> table = BuildTextures();
    return table;
}

// Works like Textures, with its own table built separately on first use.
const std::vector<SoundEntry>& Sounds()
{
    static const std::vector<SoundEntry> table = BuildSounds();
    return table;
}

const std::array<Rgb, 4>& PlayerColours() { return kPlayerColours; }

// Each entry has to match a folder string used in the texture rows letter for letter, since the
// names are repeated here and not derived from the rows.
const std::vector<std::string>& PreloadedFolders()
{
    static const std::vector<std::string> folders = {"Game_UI/Indicators",      "Game_UI/Tipare", "VFX",
                                                     "Scenes/ControlSelection", "Menu/HowToPlay", "Scenes/Option"};
    return folders;
}

// Returns nullptr for an unknown name, so callers must test the result. The match is exact,
// including case and spaces.
const TextureEntry* FindTexture(const std::string& name)
{
    // Built on the first lookup, which also builds the texture table if nothing has asked for it
    // yet. It stores pointers and not copies, which works because that table never changes or
    // moves again.
    static const std::map<std::string, const TextureEntry*> index = [] {
        std::map<std::string, const TextureEntry*> m;
        // emplace leaves an existing key alone, so the first row with a given name wins. Binding e
        // by reference matters: the address of a loop copy would be useless after the loop.
        for (const TextureEntry& e : Textures()) m.emplace(e.name, &e);
        return m;
    }();
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

// Scans from the start with no index, so the cost grows with the number of sounds. As with
// textures, the first match wins, the pointer stays valid for the whole run and an unknown name
// gives nullptr.
const SoundEntry* FindSound(const std::string& name)
{
    for (const SoundEntry& e : Sounds())
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace ASSETGEN
