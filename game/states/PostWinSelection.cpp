#include "game/states/PostWinSelection.h"

#include <array>
#include <string>
#include <vector>

#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/input/ControlScheme.h"
#include "engine/scene/ResourceManager.h"
#include "engine/scene/SceneManager.h"
#include "game/common/EntityQueries.h"
#include "game/states/GameStateTable.h"
#include "game/states/MenuKit.h"

namespace GAME {

namespace {

constexpr const char* kTock = "SFX_O_Tock";
constexpr const char* kClick = "SFX_O_Click";
constexpr const char* kFolders[] = {"Assets\\Arts\\Scenes\\PostWinSelection", "Assets\\Arts\\Scenes\\Loading"};

// Cursor values: the five choices, then Yes and No of the quit question.
enum Cursor : int { PLAY = 0, MAP = 1, BIRDS = 2, MENU = 3, QUIT = 4, YES = 5, NO = 6 };

constexpr MenuScale kButton = {6.0f, 0.9f};
constexpr MenuScale kButtonSelected = {6.1f, 1.0f};
constexpr MenuScale kAnswer = {4.75f, 0.9f};
constexpr MenuScale kAnswerSelected = {4.85f, 1.0f};
constexpr std::array<MenuItem, 7> kItems = {{
    {"PWPlay", PLAY, kButton, kButtonSelected},
    {"PWMap", MAP, kButton, kButtonSelected},
    {"PWChar", BIRDS, kButton, kButtonSelected},
    {"PWMenu", MENU, kButton, kButtonSelected},
    {"PWQuit", QUIT, kButton, kButtonSelected},
    {"PYes", YES, kAnswer, kAnswerSelected},
    {"PNo", NO, kAnswer, kAnswerSelected},
}};

// A cloud drifts left and starts over once it is this far left.
constexpr float kCloudDrift = 0.01f;
constexpr float kCloudWrap = -11.0f;

struct Cloud {
    ENGINE::Entity* entity;
    float startX;
};

struct PostWinState {
    int cursor = PLAY;
    // A choice that leaves the screen waits one frame, so the loading screen
    // is drawn before the next scene loads.
    bool goPending = false;
    std::vector<Cloud> clouds;
};
PostWinState s_post;

// The quit question replaces the five buttons; No brings them back. The
// scene's physics follows every piece moved.
void OpenQuitQuestion(bool open)
{
    const float shift = open ? kMenuShift : -kMenuShift;
    MoveGroup({"PWPlay", "PWMap", "PWChar", "PWMenu", "PWQuit"}, shift, true);
    MoveGroup({"PYes", "PNo", "PQuitConfirm"}, -shift, true);
}

// The arena just played is the scene two changes back. Anything else there
// (a post-win screen reached some other way) replays nothing: a "Next" without
// its state would run this screen's callbacks on another scene.
void PlayAgain()
{
    const std::string arena = ENGINE::SceneManager::GetSceneMgr()->EarlierScene();
    for (int id = GS_FOREST; id <= GS_WATERFALL; ++id)
        if (SceneNameOfState(id) == arena) {
            RequestState(id);
            return;
        }
    // The screen stays: so must its view.
    HideLoadingScreen();
}

void Leave()
{
    switch (s_post.cursor) {
    case PLAY: PlayAgain(); break;
    case MAP: RequestState(GS_MAPSELECTION); break;
    case BIRDS: RequestState(GS_CHARACTERSELECTION); break;
    default: break;
    }
}

void Choose()
{
    PlayMenuSound(kClick);
    switch (s_post.cursor) {
    case PLAY:
    case MAP:
    case BIRDS:
        ShowLoadingScreen();
        s_post.goPending = true;
        break;
    case MENU: RequestState(GS_MAINMENU); break;
    case QUIT:
        s_post.cursor = YES;
        OpenQuitQuestion(true);
        break;
    case YES: RequestState(GS_QUIT); break;
    case NO:
        s_post.cursor = PLAY;
        OpenQuitQuestion(false);
        break;
    default: break;
    }
}

// Keys act on their release, so a key held through the change into this
// screen acts when it is let go here.
void Navigate()
{
    using ENGINE::InputAction;
    if (KeyReleased(PlayerKey(kPlayer1, InputAction::Up))) {
        PlayMenuSound(kTock);
        if (s_post.cursor >= MAP && s_post.cursor <= QUIT)
            --s_post.cursor;
        else if (s_post.cursor == NO)
            s_post.cursor = YES;
    } else if (KeyReleased(PlayerKey(kPlayer1, InputAction::Down))) {
        PlayMenuSound(kTock);
        if (s_post.cursor >= PLAY && s_post.cursor <= MENU)
            ++s_post.cursor;
        else if (s_post.cursor == YES)
            s_post.cursor = NO;
    } else if (KeyReleased(PlayerKey(kPlayer1, InputAction::Attack))) {
        Choose();
    }
}

void DriftClouds()
{
    for (const Cloud& cloud : s_post.clouds) {
        ENGINE::ECSTransform* at = cloud.entity->GetTransform();
        if (!at) continue;
        at->SetPosX(at->GetPosX() - kCloudDrift);
        if (at->GetPosX() <= kCloudWrap) at->SetPosX(cloud.startX);
    }
}

}  // namespace

void PostWinSelectionLoad()
{
    for (const char* folder : kFolders) ENGINE::ResourceManager::GetInstance()->LoadFolderTextures(folder);
}

void PostWinSelectionInit()
{
    UseMenuPadMapping();
    s_post = PostWinState{};
    for (ENGINE::Entity* cloud : FindEntitiesByTagPrefix("Cloud"))
        if (const ENGINE::ECSTransform* at = cloud->GetTransform()) s_post.clouds.push_back({cloud, at->GetPosX()});
}

void PostWinSelectionUpdate()
{
    if (s_post.goPending) {
        s_post.goPending = false;
        Leave();
    }
    Navigate();
    ApplyHighlight(kItems, s_post.cursor, false);
    DriftClouds();
}

void PostWinSelectionFree() { s_post.clouds.clear(); }

void PostWinSelectionUnload()
{
    for (const char* folder : kFolders) ENGINE::ResourceManager::GetInstance()->UnloadFolderTextures(folder);
}

}  // namespace GAME
