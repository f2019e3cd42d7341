/*
 * Runs the menu around one cursor that covers both the five buttons and the two answers of the
 * quit question. Update turns a key into a step or a choice and then redraws the highlight. Choose
 * either requests another state or swaps the two groups by shifting them in opposite directions.
 * Load has to come before Init, which starts the music that Load brought in.
 */
#include "game/states/MainMenu.h"

#include <array>

#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineLog.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/input/ControlScheme.h"
#include "game/common/EngineServices.h"
#include "game/match/GameSettings.h"
#include "game/states/GameStateTable.h"
#include "game/states/MenuKit.h"

namespace GAME {

namespace {

constexpr const char* kMusic = "Music_MainMenu_short";
constexpr const char* kTock = "SFX_O_Tock";
constexpr const char* kClick = "SFX_O_Click";

// Cursor values: the five buttons, then Yes and No of the quit question.
enum Cursor : int { START = 0, HOW = 1, OPTIONS = 2, CREDITS = 3, QUIT = 4, YES = 5, NO = 6 };

constexpr MenuScale kButton = {3.7f, 0.9f};
constexpr MenuScale kButtonSelected = {3.8f, 1.0f};
constexpr MenuScale kAnswer = {4.75f, 0.9f};
constexpr MenuScale kAnswerSelected = {4.85f, 1.0f};
// The second value ties a tag to its cursor value. A selected item grows by 0.1 on both axes, for
// example from 3.7 x 0.9 to 3.8 x 1.0.
constexpr std::array<MenuItem, 7> kItems = {{
    {"ButtonStart", START, kButton, kButtonSelected},
    {"ButtonHow", HOW, kButton, kButtonSelected},
    {"ButtonOption", OPTIONS, kButton, kButtonSelected},
    {"ButtonCredit", CREDITS, kButton, kButtonSelected},
    {"ButtonQuit", QUIT, kButton, kButtonSelected},
    {"ButtonYes", YES, kAnswer, kAnswerSelected},
    {"ButtonNo", NO, kAnswer, kAnswerSelected},
}};

// The states the first four buttons lead to.
constexpr int kChoiceState[] = {GS_CONTROLSELECTION, GS_HOWTOPLAY, GS_OPTIONS, GS_CREDIT};

constexpr float kNudge = 30000.0f;

int s_cursor = START;

// The quit question replaces the five buttons; No brings them back.
void OpenQuitQuestion(bool open)
{
    // The shifts are relative, so opening and closing must alternate. Choose ensures this: it
    // opens on QUIT and closes on NO, and the cursor cannot step from one group to the other.
    const float shift = open ? kMenuShift : -kMenuShift;
    MoveGroup({"ButtonStart", "ButtonHow", "ButtonOption", "ButtonCredit", "ButtonQuit"}, shift);
    MoveGroup({"ButtonYes", "ButtonNo", "QuitConfirm"}, -shift);
}

void MoveCursorUp()
{
    Rumble(0, kNudge, 0.1f);
    // The cursor does not wrap. START and YES match neither branch and stay put, which also keeps
    // YES (5) from stepping down to QUIT (4). The rumble comes even then, the sound only with a
    // real step.
    if (s_cursor >= HOW && s_cursor <= QUIT) {
        --s_cursor;
        PlayMenuSound(kTock);
    } else if (s_cursor == NO) {
        s_cursor = YES;
        PlayMenuSound(kTock);
    }
}

void MoveCursorDown()
{
    Rumble(0, kNudge, 0.1f);
    // The upper bound is CREDITS because the step is taken afterwards: 3 becomes 4, and QUIT
    // itself goes no further.
    if (s_cursor >= START && s_cursor <= CREDITS) {
        ++s_cursor;
        PlayMenuSound(kTock);
    } else if (s_cursor == YES) {
        s_cursor = NO;
        PlayMenuSound(kTock);
    }
}

void Choose()
{
    PlayMenuSound(kClick);
    Rumble(0, kNudge, 0.2f);
    switch (s_cursor) {
    case START:
    case HOW:
    case OPTIONS:
    // The cursor is the index, so kChoiceState must keep the order of the first four cursor
    // values: HOW is 1 and gives GS_HOWTOPLAY.
    case CREDITS: RequestState(kChoiceState[s_cursor]); break;
    case QUIT:
        // The cursor has to change groups together with the buttons, or the highlight and the next
        // choice would apply to an item that has been moved away.
        s_cursor = YES;
        OpenQuitQuestion(true);
        break;
    case YES:
        PlayMenuSound(kClick);
        RequestState(GS_QUIT);
        break;
    case NO:
        PlayMenuSound(kClick);
        s_cursor = START;
        OpenQuitQuestion(false);
        break;
    default: break;
    }
}

}  // namespace

void KeepMenuMusicPlaying()
{
    ENGINE::AudioSystem* audio = Audio();
    if (!audio->IsPlaying(MenuMusicChannel)) MenuMusicChannel = audio->PlaySound(kMusic);
}

void MainMenuLoad()
{
    ENGINE::StdoutLine("Main Menu Load");
    ENGINE::AudioSystem* audio = Audio();
    audio->LoadSound(kMusic, true);
    audio->LoadSound(kTock, false);
    audio->LoadSound("SFX_O_Beep", false);
    audio->LoadSound(kClick, false);
    // Set on every load of the menu, so a player count from an earlier match does not carry over.
    GameSettings::GetInstance()->m_playerCount = 2;
}

void MainMenuInit()
{
    UseMenuPadMapping();
    ENGINE::StdoutLine("Main Menu Init");
    s_cursor = START;
    KeepMenuMusicPlaying();
}

void MainMenuUpdate()
{
    using ENGINE::InputAction;
    namespace VK = ENGINE::VK;
    // One chain, so a frame handles a single action: Up comes before Down, and both before a
    // choice.
    if (KeyPressed(PlayerKey(kPlayer1, InputAction::Up)) || KeyPressed(VK::Up))
        MoveCursorUp();
    else if (KeyPressed(PlayerKey(kPlayer1, InputAction::Down)) || KeyPressed(VK::Down))
        MoveCursorDown();
    else if (KeyPressed(PlayerKey(kPlayer1, InputAction::Attack)) || KeyPressed(VK::Return))
        Choose();

    // Runs after the input, so the highlight shows this frame's cursor, and also in frames without
    // a key press.
    ApplyHighlight(kItems, s_cursor, true);
}

void MainMenuFree() { ENGINE::StdoutLine("Main Menu Free"); }

void MainMenuUnload()
{
    // No piece leaves with the highlight's gold.
    for (ENGINE::Entity& entity : ENGINE::EntityManager::GetInstance()->GetEntities())
        if (entity.IsActive())
            if (ENGINE::ECSGraphics* graphics = entity.GetGraphics()) graphics->SetRGB(1.0f, 1.0f, 1.0f);
    ENGINE::StdoutLine("Main Menu Unload");
}

}  // namespace GAME
