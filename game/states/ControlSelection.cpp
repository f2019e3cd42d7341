/*
 * Leads from a how-to-play pop-up to the seats page and on to the character selection. While
 * HowToPlayPopupOpen is set, Update gives the input to the pop-up; afterwards it goes to the
 * ControlSelectionScreen, which calls ConfirmSeats through kChoices. Load makes the screen, Init
 * binds it to the scene's entities and opens the pop-up, and Free drops both.
 */
#include "game/states/ControlSelection.h"

#include "engine/audio/AudioSystem.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/input/ControlScheme.h"
#include "engine/scene/ResourceManager.h"
#include "game/common/EngineServices.h"
#include "game/common/EntityHelpers.h"
#include "game/match/GameSettings.h"
#include "game/states/GameStateTable.h"
#include "game/states/MenuKit.h"

namespace GAME {

std::unique_ptr<ControlSelectionScreen> CurrentControlScreen;
// Not owned here: Free only forgets the pointer. It is null when the entity could not be created.
ENGINE::Entity* HowToPlayPopup = nullptr;
bool HowToPlayPopupOpen = false;

namespace {

constexpr const char* kTock = "SFX_O_Tock";
constexpr const char* kClick = "SFX_O_Click";
constexpr const char* kFolders[] = {"Assets\\Arts\\Scenes\\ControlSelection", "Assets\\Arts\\Menu\\HowToPlay"};
// These texture names double as the page state: the pop-up knows its page only by the texture it
// shows.
constexpr const char* kPage1 = "HowtoPlay_Game_AFContinue";
constexpr const char* kPage2 = "HowtoPlay_Controls_AFContinue";
// Where the closed pop-up waits, out of view.
constexpr float kPopupAway = 15.0f;

// Seats are assigned before they are counted, and the count is stored before the state is
// requested, because the character selection makes one cursor per m_playerCount in its Init.
void ConfirmSeats(ControlSelectionScreen& screen)
{
    PlayMenuSound(kClick);
    screen.AssignSeats();
    GameSettings::GetInstance()->m_playerCount = screen.TakenSeats();
    RequestState(GS_CHARACTERSELECTION);
}

constexpr EditChoices kChoices = {kClick, ConfirmSeats, true};

void CreatePopup()
{
    HowToPlayPopup = CreateEntityWith({ENGINE::ComponentType::TRANSFORM, ENGINE::ComponentType::GRAPHICS});
    if (!HowToPlayPopup) return;
    if (ENGINE::ECSTransform* transform = HowToPlayPopup->GetTransform()) {
        transform->SetPosition(0.0f, 0.0f, 0.0f);
        transform->SetScale(17.8f, 10.0f, 0.0f);
    }
    if (ENGINE::ECSGraphics* graphics = HowToPlayPopup->GetGraphics()) {
        graphics->SetTexture(kPage1);
        graphics->SetLayerType(ENGINE::LayerType::UI);
        graphics->SetZIndex(5);
    }
}

ENGINE::ECSGraphics* PopupGraphics() { return HowToPlayPopup ? HowToPlayPopup->GetGraphics() : nullptr; }

// Shows page `to` when the pop-up shows page `from`.
void TurnPopupPage(const char* from, const char* to)
{
    // The sound comes before the test, so Right on the second page is heard but turns nothing.
    PlayMenuSound(kTock);
    ENGINE::ECSGraphics* graphics = PopupGraphics();
    if (graphics && graphics->GetTexName() == from) graphics->SetTexture(to);
}

// Attack or Return closes the pop-up and wins over paging in the same frame. Closing only moves
// the entity out of view, and it works without an entity too, so a failed creation cannot lock the
// screen.
void UpdatePopup()
{
    using ENGINE::InputAction;
    namespace VK = ENGINE::VK;
    if (KeyPressed(PlayerKey(kPlayer1, InputAction::Attack)) || KeyPressed(VK::Return)) {
        PlayMenuSound(kClick);
        HowToPlayPopupOpen = false;
        if (HowToPlayPopup)
            if (ENGINE::ECSTransform* transform = HowToPlayPopup->GetTransform()) transform->SetPosY(kPopupAway);
    } else if (KeyPressed(PlayerKey(kPlayer1, InputAction::Left)) || KeyPressed(VK::Left)) {
        TurnPopupPage(kPage2, kPage1);
    } else if (KeyPressed(PlayerKey(kPlayer1, InputAction::Right)) || KeyPressed(VK::Right)) {
        TurnPopupPage(kPage1, kPage2);
    }
}

}  // namespace

void ControlSelectionLoad()
{
    ENGINE::AudioSystem* audio = Audio();
    audio->LoadSound(kTock, false);
    audio->LoadSound(kClick, false);
    CurrentControlScreen = std::make_unique<ControlSelectionScreen>();
    for (const char* folder : kFolders) ENGINE::ResourceManager::GetInstance()->LoadFolderTextures(folder);
}

void ControlSelectionInit()
{
    UseMenuPadMapping();
    // Stands until ConfirmSeats replaces it with the number of seats really taken.
    GameSettings::GetInstance()->m_playerCount = 4;
    // A restart runs Init again without Load: the screen goes on afresh.
    if (!CurrentControlScreen) CurrentControlScreen = std::make_unique<ControlSelectionScreen>();
    ControlSelectionScreen& screen = *CurrentControlScreen;
    screen.BindEntities();
    screen.BindHighlight();
    if (screen.m_highlight)
        if (ENGINE::ECSTransform* transform = screen.m_highlight->GetTransform()) {
            transform->SetPosition(0.0f, -1.25f, 0.0f);
            // Read back after the move, so the home position is the one just set, at y -1.25.
            screen.m_highlightHome = transform->GetPosition();
        }

    HowToPlayPopupOpen = true;
    CreatePopup();
}

void ControlSelectionUpdate()
{
    if (!CurrentControlScreen) return;
    if (HowToPlayPopupOpen) {
        UpdatePopup();
        // The tokens are still laid out behind the pop-up, but Edit is not reached. The Attack
        // that closes the pop-up therefore does not also act on the seats in that frame.
        CurrentControlScreen->LayoutTokens();
        return;
    }
    // The seats page goes back as the options screen does: player 1's Special
    // (G, or a pad's B) or Escape. In the confirm pop-up Special goes back to
    // the seats instead.
    using ENGINE::InputAction;
    if (!CurrentControlScreen->m_confirmOpen &&
        (KeyPressed(PlayerKey(kPlayer1, InputAction::Special)) || KeyPressed(ENGINE::VK::Escape))) {
        PlayMenuSound(kClick);
        RequestState(GS_MAINMENU);
        return;
    }
    CurrentControlScreen->Edit(kChoices);
}

void ControlSelectionFree()
{
    // From here Update returns at once, until Load or Init makes a new screen.
    CurrentControlScreen.reset();
    HowToPlayPopup = nullptr;
}

void ControlSelectionUnload()
{
    for (const char* folder : kFolders) ENGINE::ResourceManager::GetInstance()->UnloadFolderTextures(folder);
}

}  // namespace GAME
