/*
 * Ties each state id to a scene name and a set of callbacks, and carries the changes between them.
 * RequestState records the wanted id and tells the scene manager, but leaves the running state
 * alone. Once CurrentStateId has moved on, SelectStateFunctions copies that state's row into
 * CurrentCallbacks. EngineHooks gives the shell the addresses of these same variables, so both
 * sides work on one set of ids and callbacks. The loading picture at the end is separate from this
 * flow and is found again by its tag.
 */
#include "game/states/GameStateTable.h"

#include "engine/core/EngineLog.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/EntityManager.h"
#include "engine/scene/ResourceManager.h"
#include "engine/scene/SceneManager.h"
#include "game/common/EngineServices.h"
#include "game/common/EntityQueries.h"
#include "game/match/GameSettings.h"
#include "game/states/Arenas.h"
#include "game/states/CharacterSelection.h"
#include "game/states/ControlSelection.h"
#include "game/states/Credits.h"
#include "game/states/Cutscene.h"
#include "game/states/HowToPlay.h"
#include "game/states/MainMenu.h"
#include "game/states/MapSelection.h"
#include "game/states/MenuKit.h"
#include "game/states/Options.h"
#include "game/states/PauseMenu.h"
#include "game/states/PostWinSelection.h"
#include "game/states/SplashScreen.h"
#include "game/states/WinScreen.h"

namespace GAME {

int NextStateId = GS_SPLASHSCREEN;
int CurrentStateId = GS_SPLASHSCREEN;
int PreviousStateId = GS_SPLASHSCREEN;

void NoOp() {}

// Filled with NoOp rather than null, so a call made before the first SelectStateFunctions does
// nothing instead of jumping through a null pointer.
GameStateCallbacks CurrentCallbacks = {NoOp, NoOp, NoOp, NoOp, NoOp, NoOp};

namespace {

// A row does not hold its own id: its position in the table is the id, so the rows must stay in
// the order of GameStateId.
struct StateRow {
    const char* sceneName;
    GameStateCallbacks callbacks;
};

// One row per state id 0-15: the scene requested with the id and the six
// callbacks (NoOp where a state has nothing to do at that point).
const StateRow kStates[] = {
    /* 0 MainMenu           */ {"MainMenu",
                                {MainMenuLoad, MainMenuInit, MainMenuUpdate, NoOp, MainMenuFree, MainMenuUnload}},
    /* 1 Forest             */
    {"Forest4P", {ForestLoad, ForestInit, ForestUpdate, ForestLateUpdate, ForestFree, ForestUnload}},
    /* 2 Cave               */ {"Cave4P", {CaveLoad, CaveInit, CaveUpdate, CaveLateUpdate, CaveFree, CaveUnload}},
    /* 3 Volcano            */
    {"Volcano4P", {VolcanoLoad, VolcanoInit, VolcanoUpdate, VolcanoLateUpdate, VolcanoFree, VolcanoUnload}},
    /* 4 Rock               */ {"Rock4P", {RockLoad, RockInit, RockUpdate, RockLateUpdate, RockFree, RockUnload}},
    /* 5 Waterfall          */
    {"Waterfall4P",
     {WaterfallLoad, WaterfallInit, WaterfallUpdate, WaterfallLateUpdate, WaterfallFree, WaterfallUnload}},
    /* 6 HowToPlay          */
    {"HowToPlay", {HowToPlayLoad, HowToPlayInit, HowToPlayUpdate, NoOp, HowToPlayFree, HowToPlayUnload}},
    /* 7 Credit             */ {"Credits", {CreditLoad, CreditInit, CreditUpdate, NoOp, NoOp, CreditUnload}},
    /* 8 WinScreen          */
    {"WinScreen2", {WinScreenLoad, WinScreenInit, WinScreenUpdate, NoOp, WinScreenFree, WinScreenUnload}},
    /* 9 PostWinSelection   */
    {"PostWinScreen",
     {PostWinSelectionLoad, PostWinSelectionInit, PostWinSelectionUpdate, NoOp, PostWinSelectionFree,
      PostWinSelectionUnload}},
    /* 10 Options           */ {"Options", {OptionsLoad, OptionsInit, OptionsUpdate, NoOp, OptionsFree, OptionsUnload}},
    /* 11 SplashScreen      */ {"Splash", {SplashScreenLoad, SplashScreenInit, SplashScreenUpdate, NoOp, NoOp, NoOp}},
    /* 12 CharacterSelection*/
    {"CharacterSelection",
     {CharacterSelectionLoad, CharacterSelectionInit, CharacterSelectionUpdate, NoOp, NoOp, CharacterSelectionUnload}},
    /* 13 MapSelection      */
    {"MapSelection",
     {MapSelectionLoad, MapSelectionInit, MapSelectionUpdate, NoOp, MapSelectionFree, MapSelectionUnload}},
    /* 14 ControlSelection  */
    {"ControlSelection",
     {ControlSelectionLoad, ControlSelectionInit, ControlSelectionUpdate, NoOp, ControlSelectionFree,
      ControlSelectionUnload}},
    /* 15 Cutscene          */ {"Cutscene", {NoOp, CutsceneInit, CutsceneUpdate, NoOp, CutsceneFree, CutsceneUnload}},
};
constexpr int kStateRowCount = int(sizeof(kStates) / sizeof(kStates[0]));
// GS_RESTART is 16, so the rows for ids 0 to 15 satisfy this. It catches a missing or surplus row,
// but not two rows in the wrong order.
static_assert(kStateRowCount == GS_RESTART, "one row per playable state");

}  // namespace

std::string SceneNameOfState(int id)
{
    // The range is checked before the table is indexed. Restart and quit have no row, so their
    // names are given by hand below.
    if (id >= 0 && id < kStateRowCount) return kStates[id].sceneName;
    if (id == GS_RESTART) return "RESTART";
    if (id == GS_QUIT) return "QUIT";
    return {};
}

bool IsArenaScene(const std::string& scene)
{
    // Relies on the arena ids running without a gap from GS_FOREST to GS_WATERFALL; an arena
    // numbered outside that range would not be recognised.
    for (int id = GS_FOREST; id <= GS_WATERFALL; ++id)
        if (scene == kStates[id].sceneName) return true;
    return false;
}

void RequestState(int id)
{
    ENGINE::SceneManager* scenes = ENGINE::SceneManager::GetSceneMgr();
    // CurrentStateId and the callbacks stay as they are, so the caller carries on in its own state
    // after this returns. A later request simply overwrites the id: 7 followed by 0 leaves 0.
    NextStateId = id;
    if (id == GS_QUIT)
        scenes->Quit();
    else
        scenes->NextScene(SceneNameOfState(id));
}

void SelectStateFunctions()
{
    // These two ids are valid but have no row, so they leave quietly, without the message below,
    // and the callbacks selected last stay in place.
    if (CurrentStateId == GS_RESTART || CurrentStateId == GS_QUIT) return;
    if (CurrentStateId < 0 || CurrentStateId >= kStateRowCount) {
        ENGINE::ConsoleLog("invalid state!!");
        return;
    }
    CurrentCallbacks = kStates[CurrentStateId].callbacks;
}

void StartStateFlow()
{
    ENGINE::ResourceManager* resources = ENGINE::ResourceManager::GetInstance();
    resources->LoadFolderTextures("Assets\\Arts\\Scenes\\ControlSelection");
    resources->LoadFolderTextures("Assets\\Arts\\Menu\\HowToPlay");
    resources->LoadFolderTextures("Assets\\Arts\\Scenes\\Option");
    // The ids must be set before the selection, which reads CurrentStateId: with 11 it picks the
    // splash row.
    NextStateId = PreviousStateId = CurrentStateId = GS_SPLASHSCREEN;
    SelectStateFunctions();
}

void ResetStateFlow()
{
    // Unlike StartStateFlow, this loads no textures and selects no row; the splash callbacks
    // arrive with the next SelectStateFunctions.
    NextStateId = PreviousStateId = CurrentStateId = GS_SPLASHSCREEN;
    CurrentCallbacks = {NoOp, NoOp, NoOp, NoOp, NoOp, NoOp};
    // The channel variables are overwritten with no stop call here. Afterwards
    // KeepMenuMusicPlaying, for one, asks about kNoChannel and not about a channel from the
    // earlier run.
    MenuMusicChannel = kNoChannel;
    CutsceneMusicChannel = kNoChannel;
    MapMusicChannel = MapWaveChannel = MapBuoyChannel = kNoChannel;
    CurrentCharacterSelection.reset();
    CurrentMapSelection.reset();
    ResetArenas();
    ResetPauseMenu();
    VictoryMusicChannel = kNoChannel;
}

ENGINE::GameHooks EngineHooks()
{
    ENGINE::GameHooks hooks;
    // Passed by address, so a RequestState shows up in the shell's view without a further call.
    // The variables are globals, so the pointers stay valid for the whole run.
    hooks.nextStateId = &NextStateId;
    hooks.currentStateId = &CurrentStateId;
    hooks.previousStateId = &PreviousStateId;
    hooks.restartStateId = GS_RESTART;
    hooks.currentCallbacks = &CurrentCallbacks;
    hooks.selectStateFunctions = SelectStateFunctions;
    hooks.startStateFlow = StartStateFlow;
    hooks.isArenaScene = IsArenaScene;
    hooks.showPauseMenu = ShowPauseMenu;
    hooks.hidePauseMenu = HidePauseMenu;
    hooks.updatePauseMenu = UpdatePauseMenu;
    hooks.createSettings = [] { GameSettings::GetInstance(); };
    hooks.freeSettings = GameSettings::DestroyInstance;
    return hooks;
}

void ShowLoadingScreen()
{
    using namespace ENGINE;
    EntityManager* entities = Entities();
    ComponentManager* pools = Components();

    // Record 0 is the camera. It goes to the same point as the picture below, so the picture is
    // centred in view wherever the last screen left the camera.
    pools->Pool<ECSTransform>()[0].SetPosition(0.0f, 0.0f, 0.0f);

    Entity* screen = entities->CreateEntity();
    if (!screen) return;  // CreateEntity printed the message
    // Named and tagged before the components are attached, so HideLoadingScreen can still find the
    // entity if the check below returns early.
    screen->SetName("LoadingScreen");
    screen->SetTag("LoadingScreen");

    // Attached as well as written, so the picture is drawn whatever the record
    // held before.
    entities->_CreateComponent(screen, ComponentType::TRANSFORM);
    entities->_CreateComponent(screen, ComponentType::GRAPHICS);
    // The entity's own records, not the pools at its id: a script can renumber it.
    ECSTransform* transform = screen->GetTransform();
    ECSGraphics* graphics = screen->GetGraphics();
    if (!transform || !graphics) return;  // _CreateComponent logged why
    transform->SetPosition(0.0f, 0.0f, 0.0f);
    transform->SetScale(17.8f, 10.0f, 0.0f);

    graphics->SetTexture("TempLoad");
    graphics->SetLayerType(LayerType::UI);
    graphics->SetZIndex(100);
}

void HideLoadingScreen()
{
    ENGINE::EntityManager* entities = Entities();
    // The search runs once, before the first deletion. It covers several pictures if the screen
    // was shown more than once, and with none the loop does nothing.
    for (ENGINE::Entity* screen : FindEntitiesByTag("LoadingScreen")) entities->DeleteEntity(screen);
}

}  // namespace GAME
