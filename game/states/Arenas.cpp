/*
 * Runs the five arena states from one table: each row names the sounds, texture folder and match
 * builder of an arena, and the shared Arena functions do the work for the row they are given. The
 * state callbacks at the end turn a state id into a row index by subtracting GS_FOREST, and the
 * same index selects the arena's ArenaGlobals, which hold its match and its two sound channels.
 * Load must come before Init, which plays sounds loaded there; Free ends the match and stops its
 * channels, and Unload clears entities and resources.
 */
#include "game/states/Arenas.h"

#include <array>
#include <span>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineLog.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/input/ControllerSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/ResourceManager.h"
#include "game/birds/CharacterData.h"
#include "game/common/EngineServices.h"
#include "game/match/ArenaHazards.h"
#include "game/match/GameHud.h"
#include "game/match/GameSettings.h"
#include "game/states/GameStateTable.h"
#include "game/states/MenuKit.h"

namespace GAME {

namespace {

struct ArenaSound {
    const char* name;
    bool loop;
};

// Only what a state does differently; the match itself is the ArenaMatch that
// `makeMatch` builds with the arena's hazard hooks.
struct ArenaRow {
    // A function and not a finished match, because a fresh match is needed twice: when the globals
    // are first built and again in ResetArenas.
    ArenaMatch (*makeMatch)();
    std::span<const ArenaSound> sounds;  // loaded by Load, in this order
    const char* folder = nullptr;        // loaded before the loading picture's folder
    // Must also be in `sounds`, as must the ambience: ArenaInit plays both by name and ArenaLoad
    // loads only what is listed there and in the shared set.
    const char* music;
    const char* ambience;
    std::span<const char* const> unloadSounds;
    bool menuPadsAtEnd = false;  // Free and Unload hand the pads back to the menus
    // Standard output (and one engine log) lines: before Init's pad mode, after
    // it, first and last in Free, first in Unload.
    const char* initFirstLine = nullptr;
    // A line left null prints nothing, so a row sets only the lines its state has.
    const char* initStdoutLine = nullptr;
    const char* initLogLine = nullptr;
    const char* freeFirstLine = nullptr;
    const char* freeLastLine = nullptr;
    const char* unloadFirstLine = nullptr;
};

constexpr ArenaSound kForestSounds[] = {{"SFX_E_Forest", true}, {"Music_Forest", true}};
constexpr ArenaSound kCaveSounds[] = {
    {"SFX_E_Droplet", true}, {"SFX_E_Stalagmite_Drop", false}, {"SFX_E_Stalagmite_Shake", true}, {"Music_Cave", true}};
constexpr ArenaSound kVolcanoSounds[] = {{"SFX_E_LavaFlow", false}, {"SFX_E_Geyser", true}, {"Music_Volcano", true}};
constexpr ArenaSound kRockSounds[] = {{"SFX_E_Sheep1", false}, {"SFX_E_Sheep2", false}, {"SFX_E_Sheep3", false},
                                      {"SFX_E_Sheep4", false}, {"SFX_E_Rock", true},    {"Music_Rock", true}};
constexpr ArenaSound kWaterfallSounds[] = {
    {"SFX_E_Waterfall", true}, {"SFX_E_Dragonfly_1", false}, {"SFX_E_Dragonfly_2", false}, {"Music_Waterfall", true}};

// The hazards' own extra sounds stay loaded after the arena ends; a later visit
// finds them loaded.
constexpr const char* kForestUnload[] = {"Music_Forest", "SFX_E_Forest"};
constexpr const char* kCaveUnload[] = {"Music_Cave", "SFX_E_Droplet"};
constexpr const char* kVolcanoUnload[] = {"Music_Volcano", "SFX_E_Geyser"};
constexpr const char* kRockUnload[] = {"Music_Rock", "SFX_E_Rock"};
constexpr const char* kWaterfallUnload[] = {"Music_Waterfall", "SFX_E_Waterfall", "SFX_E_Dragonfly_1",
                                            "SFX_E_Dragonfly_2"};

// Rows in state order: Forest (1) to Waterfall (5).
const ArenaRow kArenas[] = {
    {.makeMatch = ArenaMatch::Forest,
     .sounds = kForestSounds,
     .music = "Music_Forest",
     .ambience = "SFX_E_Forest",
     .unloadSounds = kForestUnload,
     .initFirstLine = " INIT IF RESTART",
     .freeFirstLine = " FREE IF RESTART",
     .unloadFirstLine = " UNLOAD IF RESTART"},
    {.makeMatch = CaveArena,
     .sounds = kCaveSounds,
     .music = "Music_Cave",
     .ambience = "SFX_E_Droplet",
     .unloadSounds = kCaveUnload,
     .menuPadsAtEnd = true,
     .initStdoutLine = "Cave Init",
     .initLogLine = "REINIT VFX",
     .freeLastLine = "Cave Free"},
    {.makeMatch = VolcanoArena,
     .sounds = kVolcanoSounds,
     .folder = "Assets\\Arts\\Scenes\\Volcano",
     .music = "Music_Volcano",
     .ambience = "SFX_E_Geyser",
     .unloadSounds = kVolcanoUnload,
     .menuPadsAtEnd = true},
    {.makeMatch = RockArena,
     .sounds = kRockSounds,
     .folder = "Assets\\Arts\\Scenes\\Rock",
     .music = "Music_Rock",
     .ambience = "SFX_E_Rock",
     .unloadSounds = kRockUnload},
    {.makeMatch = WaterfallArena,
     .sounds = kWaterfallSounds,
     .folder = "Assets\\Arts\\Scenes\\Waterfall",
     .music = "Music_Waterfall",
     .ambience = "SFX_E_Waterfall",
     .unloadSounds = kWaterfallUnload,
     .menuPadsAtEnd = true},
};
constexpr int kArenaCount = int(std::size(kArenas));
// Guards the row index, stateId - GS_FOREST. It checks the number of rows only; a row in the wrong
// place would compile and give a state another arena's match and sounds.
static_assert(kArenaCount == GS_WATERFALL - GS_FOREST + 1, "one row per arena state");

constexpr const char* kLoadingFolder = "Assets\\Arts\\Scenes\\Loading";

constexpr const char* kSharedSounds[] = {
    "SFX_N_KTK_Footsteps1",          "SFX_N_KTK_Footsteps2",           "SFX_N_KTK_Footsteps3",
    "SFX_N_KTK_Footsteps4",          "SFX_N_KTK_Footsteps5",           "SFX_N_KTK_Footsteps6",
    "SFX_N_KTK_Footsteps7",          "SFX_N_KTK Sound effects_Dizzy1", "SFX_N_KTK Sound effects_Dizzy2",
    "SFX_N_KTK Sound effects_Jump1", "SFX_N_KTK Sound effects_Jump2",  "SFX_N_KTK Sound effects_Jump3",
    "SFX_N_KTK Sound effects_Jump4", "SFX_N_KTK Sound effects_Jump5",  "SFX_N_KTK Sound effects_Hit",
};
// Appended to "SFX_V_" and the bird's voice. Knockback in the match rules builds the same name for
// "_Knockback", so a change here must be made there too.
constexpr const char* kVoiceEvents[] = {"_Attack", "_Knockback", "_Special", "_Victory"};

std::array<ArenaGlobals, kArenaCount>& AllGlobals()
{
    // Built on the first call, so the match builders run when an arena is first needed and not
    // during program start. Later calls return the same array.
    static std::array<ArenaGlobals, kArenaCount> globals = [] {
        std::array<ArenaGlobals, kArenaCount> made;
        for (int k = 0; k < kArenaCount; ++k) made[size_t(k)].arena = kArenas[k].makeMatch();
        return made;
    }();
    return globals;
}

ENGINE::ResourceManager& Resources() { return *ENGINE::ResourceManager::GetInstance(); }

void SetPads(ENGINE::PadMode mode) { ENGINE::InputSystem::GetInstance()->GetControllerSystem()->SetMode(mode); }

void Say(const char* line)
{
    if (line) ENGINE::StdoutLine(line);
}

// Every sound name of the shared set, with the seats and birds as the settings
// hold them now.
template <class Visit>
void ForEachArenaSound(Visit&& visit)
{
    for (const char* name : kSharedSounds) visit(std::string(name));
    GameSettings& settings = *GameSettings::GetInstance();
    // Seats are numbered from 1, so the count itself is included. Two seats on the same bird visit
    // its four voice sounds twice.
    for (int number = 1; number <= settings.m_playerCount; ++number) {
        const CharacterData* bird = FindCharacter(settings.GetCharacter(number));
        // A seat whose setting names no bird adds no voice sounds.
        if (!bird) continue;
        for (const char* event : kVoiceEvents) visit("SFX_V_" + std::string(bird->voice) + event);
    }
}

void ArenaLoad(int k)
{
    const ArenaRow& row = kArenas[k];
    LoadArenaSounds();
    // The loop flag is fixed at loading, which is why music and ambience are marked in the table
    // and PlaySound gets only a name.
    for (const ArenaSound& sound : row.sounds) Audio()->LoadSound(sound.name, sound.loop);
    if (row.folder) Resources().LoadFolderTextures(row.folder);
    Resources().LoadFolderTextures(kLoadingFolder);
}

void ArenaInit(int k)
{
    const ArenaRow& row = kArenas[k];
    ArenaGlobals& globals = AllGlobals()[size_t(k)];
    Say(row.initFirstLine);
    SetPads(ENGINE::PadMode::Match);
    Say(row.initStdoutLine);
    if (row.initLogLine) ENGINE::ConsoleLog(row.initLogLine);

    // Hands the match the action that leads to the win screen; the match itself needs to know
    // nothing of the state ids.
    globals.arena.Init([] { RequestState(GS_WINSCREEN); });

    // The music starts over at every match, the stopped channel is not playing.
    Audio()->StopAllChannel();
    // Comes after StopAllChannel, which would otherwise silence the music and ambience just
    // started. Both channels are kept so that ArenaFree can stop exactly these two.
    if (!Audio()->IsPlaying(globals.musicChannel)) globals.musicChannel = Audio()->PlaySound(row.music);
    globals.ambienceChannel = Audio()->PlaySound(row.ambience);
}

void ArenaUpdate(int k) { AllGlobals()[size_t(k)].arena.Update(); }
void ArenaLateUpdate(int k) { AllGlobals()[size_t(k)].arena.LateUpdate(); }

void ArenaFree(int k)
{
    const ArenaRow& row = kArenas[k];
    ArenaGlobals& globals = AllGlobals()[size_t(k)];
    // Done before the match is freed. ArenaUnload repeats it for the same rows, so the menus'
    // mapping is set after either step.
    if (row.menuPadsAtEnd) UseMenuPadMapping();
    Say(row.freeFirstLine);
    globals.arena.Free();
    Say(row.freeLastLine);
    Audio()->StopChannel(globals.musicChannel);
    Audio()->StopChannel(globals.ambienceChannel);
}

void ArenaUnload(int k)
{
    const ArenaRow& row = kArenas[k];
    if (row.menuPadsAtEnd) UseMenuPadMapping();
    Say(row.unloadFirstLine);
    ENGINE::EntityManager* entities = ENGINE::EntityManager::GetInstance();
    // Deletes every active entity there is, not just those the arena made, so nothing that must
    // outlive the arena may be an entity at this point.
    for (ENGINE::Entity& entity : entities->GetEntities())
        if (entity.IsActive()) entities->DeleteEntity(&entity);
    // Uses the seats and birds set at this moment. If a bird was changed since ArenaLoad, the
    // names unloaded are the new bird's and the old one's voice stays loaded.
    UnloadArenaSounds();
    for (const char* name : row.unloadSounds) Audio()->UnloadSound(name);
    Resources().UnloadFolderTextures(kLoadingFolder);
    UnloadRoundEndTextures();
}

}  // namespace

void LoadArenaSounds()
{
    // Shared sounds and voices are all loaded without looping; the looping ones come from the
    // arena's own row.
    ForEachArenaSound([](const std::string& name) { Audio()->LoadSound(name, false); });
}

void UnloadArenaSounds()
{
    ForEachArenaSound([](const std::string& name) { Audio()->UnloadSound(name); });
}

ArenaGlobals* ArenaGlobalsOf(int stateId)
{
    // Valid ids are the five arena states. GS_FOREST gives 0 and GS_WATERFALL gives 4, while a
    // menu state falls outside and yields null, which callers have to expect.
    const int k = stateId - GS_FOREST;
    if (k < 0 || k >= kArenaCount) return nullptr;
    return &AllGlobals()[size_t(k)];
}

void ResetArenas()
{
    // Assigns into the existing elements, so a pointer from ArenaGlobalsOf stays valid but then
    // sees a new match. The stored channels are replaced too, so sounds still playing can no
    // longer be stopped through them.
    for (int k = 0; k < kArenaCount; ++k) AllGlobals()[size_t(k)] = ArenaGlobals{kArenas[k].makeMatch()};
}

// The six callbacks of each arena, over its row of the table.
#define MG_ARENA_CALLBACKS(Arena, stateId)                             \
    void Arena##Load() { ArenaLoad(stateId - GS_FOREST); }             \
    void Arena##Init() { ArenaInit(stateId - GS_FOREST); }             \
    void Arena##Update() { ArenaUpdate(stateId - GS_FOREST); }         \
    void Arena##LateUpdate() { ArenaLateUpdate(stateId - GS_FOREST); } \
    void Arena##Free() { ArenaFree(stateId - GS_FOREST); }             \
    void Arena##Unload() { ArenaUnload(stateId - GS_FOREST); }

// Each use defines six functions with external linkage, named after the arena: ForestLoad calls
// ArenaLoad(0), CaveLoad calls it with the next index. The first argument forms the function names
// and the second selects the row, so the two must belong together.
MG_ARENA_CALLBACKS(Forest, GS_FOREST)
MG_ARENA_CALLBACKS(Cave, GS_CAVE)
MG_ARENA_CALLBACKS(Volcano, GS_VOLCANO)
MG_ARENA_CALLBACKS(Rock, GS_ROCK)
MG_ARENA_CALLBACKS(Waterfall, GS_WATERFALL)

#undef MG_ARENA_CALLBACKS

}  // namespace GAME
