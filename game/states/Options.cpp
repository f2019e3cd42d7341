/*
 * Runs a screen with two sides: three setting rows, and the seat editor of ControlSelectionScreen.
 * m_onSettings decides which side gets the keys, and Left and Right switch it while pieces of the
 * editor are moved out of view or back. A changed setting is passed to audio or graphics and also
 * written to GameSettings, from which the rows are drawn. OptionsInit has to run before
 * OptionsUpdate does anything, since it makes the screen object, finds its pieces and creates the
 * editor.
 */
#include "game/states/Options.h"

#include <algorithm>
#include <array>

#include "engine/audio/AudioSystem.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/input/ControlScheme.h"
#include "engine/scene/ResourceManager.h"
#include "game/common/EngineServices.h"
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"
#include "game/match/GameSettings.h"
#include "game/states/GameStateTable.h"
#include "game/states/MenuKit.h"

namespace GAME {

std::unique_ptr<OptionsScreen> CurrentOptionsScreen;

namespace {

constexpr const char* kTock = "SFX_O_Tock";
constexpr const char* kClick = "SFX_O_Click";
constexpr const char* kBeep = "SFX_O_Beep";
constexpr const char* kFolder = "Assets\\Arts\\Scenes\\ControlSelection";

// The values double as indices into kBorderY, so rows and border positions must keep the same
// order.
enum Row : int { ROW_FULLSCREEN = 0, ROW_SFX = 1, ROW_MUSIC = 2 };
constexpr int kLastRow = ROW_MUSIC;
// The frame's y on each row.
constexpr float kBorderY[] = {-1.063f, 0.53f, 2.105f};

// The volume steps and their pictures. Steps of 0.2f from 0 land exactly on
// these floats, so they compare exactly.
constexpr float kVolumeStep = 0.2f;
constexpr std::array<float, 6> kVolumes = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
constexpr const char* kVolumePictures[] = {"VOL_0", "VOL_1", "VOL_2", "VOL_3", "VOL_4", "VOL_5"};

// The seat rows on the controls side, and the first seat's highlight.
constexpr float kRowX = -0.01f;
constexpr float kRowY[kSeatCount] = {-1.25f, -0.06f, 1.13f, 2.3f};
constexpr float kHighlightY = -1.25f;
// Pieces are hidden by moving them to this y, not by switching them off, so showing one means
// placing it again.
constexpr float kAway = 20.0f;

bool Pressed(ENGINE::InputAction action) { return KeyPressed(PlayerKey(kPlayer1, action)); }

void LeaveForMainMenu()
{
    PlayMenuSound(kClick);
    // Only requests the state: OptionsUpdate carries on with the rest of its frame after this.
    RequestState(GS_MAINMENU);
}

void DressVolume(ENGINE::Entity* entity, float volume)
{
    // A volume between the steps, such as 0.5, matches nothing, and the piece keeps its old
    // picture.
    const auto step = std::find(kVolumes.begin(), kVolumes.end(), volume);
    if (step != kVolumes.end()) DressPiece(entity, kVolumePictures[step - kVolumes.begin()]);
}

// The next volume step, round from above 1 back to 0.
float StepVolume(float volume)
{
    // 0.8 goes to 1.0, which is not above 1 and stays; the next step, 1.2, becomes 0.
    const float next = volume + kVolumeStep;
    return next > 1.0f ? 0.0f : next;
}

// Changes the running engine and GameSettings together. ShowRow reads only GameSettings, so a
// value not stored there would not show.
void ChangeRowValue(const OptionsScreen& screen)
{
    ENGINE::AudioSystem* audio = Audio();
    GameSettings* settings = GameSettings::GetInstance();
    switch (screen.m_row) {
    case ROW_FULLSCREEN:
        settings->m_fullscreen = !settings->m_fullscreen;
        Graphics()->m_windowFullscreen = settings->m_fullscreen;
        break;
    case ROW_SFX:
        audio->m_sfxVolume = StepVolume(audio->m_sfxVolume);
        // With no AudioMgr the stored number still changes, so the row and the settings stay in
        // step.
        if (audio->AudioMgr) audio->AudioMgr->SetCategoryVolume(ENGINE::SFX, audio->m_sfxVolume);
        settings->m_sfxVolume = audio->m_sfxVolume;
        break;
    case ROW_MUSIC:
        audio->m_musicVolume = StepVolume(audio->m_musicVolume);
        if (audio->AudioMgr) audio->AudioMgr->SetCategoryVolume(ENGINE::Music, audio->m_musicVolume);
        settings->m_musicVolume = audio->m_musicVolume;
        break;
    default: break;
    }
}

void ShowRow(OptionsScreen& screen)
{
    const GameSettings* settings = GameSettings::GetInstance();
    OptionsShowValues(screen, screen.m_row, settings->m_fullscreen, settings->m_sfxVolume, settings->m_musicVolume);
}

void MoveToRow(OptionsScreen& screen, int row)
{
    PlayMenuSound(kTock);
    // The ends do not wrap: Up on row 0 asks for -1 and stays at 0. The clamp also keeps the index
    // within kBorderY.
    screen.m_row = std::clamp(row, int(ROW_FULLSCREEN), kLastRow);
    PlacePieceY(screen.m_greenBorder, kBorderY[screen.m_row]);
}

// Puts the seat rows and the highlight into view, where OptionsShowSettings may have moved them
// away, and hands the keys to the editor.
void ShowControls(OptionsScreen& screen)
{
    screen.m_onSettings = false;
    ControlSelectionScreen& controls = *screen.m_controls;
    for (unsigned seat = 0; seat < kSeatCount; ++seat) {
        ResizePiece(controls.m_rows[seat], 3.1f, 1.1f);
        PlacePiece(controls.m_rows[seat], kRowX, kRowY[seat]);
    }
    ResizePiece(controls.m_overlays[0], 3.1f, 1.1f);
    if (ENGINE::Entity* highlight = controls.m_highlight) {
        if (ENGINE::ECSTransform* transform = highlight->GetTransform()) {
            transform->SetPosition(0.0f, kHighlightY, 0.0f);
            // Taken after the move, so the home is the first seat's row and not the hidden spot.
            controls.m_highlightHome = transform->GetPosition();
        }
        if (ENGINE::ECSGraphics* graphics = highlight->GetGraphics()) {
            graphics->SetLayerType(ENGINE::LayerType::DEFAULT);
            graphics->SetZIndex(0);
        }
    }
}

void HideConfirmPieces(const ControlSelectionScreen& controls)
{
    PlacePieceY(controls.m_confirmPanel, kAway);
    PlacePieceY(controls.m_playersPicture, kAway);
    for (ENGINE::Entity* token : controls.m_tokens) PlacePieceY(token, kAway);
}

// The controls side's confirm: the seats are handed over and the editor goes
// on, on this screen.
void ReassignSeats(ControlSelectionScreen& controls)
{
    controls.AssignSeats();
    // Replaces the 4 that OptionsInit sets with the count of taken seats.
    GameSettings::GetInstance()->m_playerCount = controls.TakenSeats();
    HideConfirmPieces(controls);
    controls.m_confirmOpen = false;
}

constexpr EditChoices kChoices = {kTock, ReassignSeats, false};

}  // namespace

void OptionsLoad() { ENGINE::ResourceManager::GetInstance()->LoadFolderTextures(kFolder); }

void OptionsInit()
{
    CurrentOptionsScreen = std::make_unique<OptionsScreen>();
    OptionsScreen& screen = *CurrentOptionsScreen;
    OptionsFindEntities(screen);
    screen.m_controls = std::make_unique<ControlSelectionScreen>();

    UseMenuPadMapping();
    screen.m_controls->BindEntities();
    const GameSettings* settings = GameSettings::GetInstance();
    // Draws all three rows once; later ShowRow redraws only the row that changed.
    for (int row = ROW_FULLSCREEN; row <= kLastRow; ++row)
        OptionsShowValues(screen, row, settings->m_fullscreen, settings->m_sfxVolume, settings->m_musicVolume);
    GameSettings::GetInstance()->m_playerCount = 4;
    screen.m_controls->BindHighlight();
}

void OptionsUpdate()
{
    using ENGINE::InputAction;
    namespace VK = ENGINE::VK;
    if (!CurrentOptionsScreen) return;
    OptionsScreen& screen = *CurrentOptionsScreen;

    // A back button on screen answers the Special key of the first layout and
    // a held Escape.
    if (GameViewShown())
        for (ENGINE::Entity* button : FindEntitiesByTag("ButtonMain"))
            if (button->GetCollider() && (KeyHeld('G') || KeyHeld(VK::Escape))) LeaveForMainMenu();

    if (Pressed(InputAction::Special) || KeyPressed(VK::Escape)) LeaveForMainMenu();

    // The switch comes before the side is chosen below, so the side just opened already gets this
    // frame's keys. Left wins when both are pressed.
    if (Pressed(InputAction::Left) || KeyPressed(VK::Left)) {
        PlayMenuSound(kTock);
        OptionsShowSettings(screen);
    } else if (Pressed(InputAction::Right) || KeyPressed(VK::Right)) {
        PlayMenuSound(kTock);
        ShowControls(screen);
    }

    if (screen.m_onSettings) {
        if (Pressed(InputAction::Special)) LeaveForMainMenu();
        OptionsChangeValue(screen);
    } else {
        screen.m_controls->Edit(kChoices);
    }
}

// Destroys the screen with the editor it holds; OptionsUpdate then returns at once until the next
// OptionsInit.
void OptionsFree() { CurrentOptionsScreen.reset(); }

void OptionsUnload() { ENGINE::ResourceManager::GetInstance()->UnloadFolderTextures(kFolder); }

void OptionsFindEntities(OptionsScreen& screen)
{
    screen.m_fullScreenToggle = FindEntityByTag("FullScreenToggle");
    screen.m_sfxBird = FindEntityByTag("SFXBird");
    screen.m_bgmBird = FindEntityByTag("BGMBird");
    screen.m_greenBorder = FindEntityByTag("GreenBorder");
    screen.m_row = ROW_FULLSCREEN;
}

// Takes the values as arguments, so it can draw a row without reading or changing the settings. A
// row outside the three does nothing.
void OptionsShowValues(OptionsScreen& screen, int row, bool fullscreen, float sfxVolume, float musicVolume)
{
    switch (row) {
    case ROW_FULLSCREEN: DressPiece(screen.m_fullScreenToggle, fullscreen ? "YES_FS" : "NO_FS"); break;
    case ROW_SFX: DressVolume(screen.m_sfxBird, sfxVolume); break;
    case ROW_MUSIC: DressVolume(screen.m_bgmBird, musicVolume); break;
    default: break;
    }
}

// Moves the editor's pieces out of view and resets its seats. Pressing Left while the settings are
// already showing runs all of this again.
void OptionsShowSettings(OptionsScreen& screen)
{
    screen.m_onSettings = true;
    ControlSelectionScreen& controls = *screen.m_controls;
    for (ENGINE::Entity* row : controls.m_rows) PlacePieceY(row, kAway);
    for (ENGINE::Entity* overlay : controls.m_overlays) PlacePieceY(overlay, kAway);
    HideConfirmPieces(controls);
    PlacePieceY(controls.m_background, kAway);
    PlacePieceY(controls.m_highlight, kAway);
    // An open warning would stay on the settings side, where nothing counts
    // it down.
    PlacePieceY(controls.m_warning, kAway);
    controls.m_warningOpen = false;
    controls.ResetSeats();
}

void OptionsChangeValue(OptionsScreen& screen)
{
    using ENGINE::InputAction;
    namespace VK = ENGINE::VK;
    if (Pressed(InputAction::Attack) || KeyPressed(VK::Return)) {
        PlayMenuSound(kBeep);
        // The order matters: ChangeRowValue stores the value that ShowRow then draws.
        ChangeRowValue(screen);
        ShowRow(screen);
    }
    // Each key on its own: Down and Up in one frame both move.
    if (Pressed(InputAction::Down) || KeyPressed(VK::Down)) MoveToRow(screen, screen.m_row + 1);
    // Reads the row that Down may just have changed: both keys on row 0 give 1 and then 0, but on
    // row 2 Down stays at 2 and Up ends on 1.
    if (Pressed(InputAction::Up) || KeyPressed(VK::Up)) MoveToRow(screen, screen.m_row - 1);
}

}  // namespace GAME
