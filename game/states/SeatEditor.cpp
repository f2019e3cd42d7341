/*
 * Lets player 1 give each of four seats a device and shows the result by moving, resizing and
 * texturing entities. Edit runs once a frame: it reads the keys for the open mode (warning,
 * confirm pop-up or seat editing), changes the seat state and ends in LayoutTokens, which places
 * the pieces from that state. m_seatDevice holds the choices, m_seat the highlighted seat and
 * m_carried that seat's device. The scene's pieces must be bound before they can show, since
 * unbound ones are null and skipped. A single timer, m_timer, serves both the pause between keys
 * and the warning's duration.
 */
#include "game/states/SeatEditor.h"

#include <algorithm>
#include <string>

#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/input/ControlScheme.h"
#include "engine/input/InputSystem.h"
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"
#include "game/states/MenuKit.h"

namespace GAME {

namespace {

constexpr const char* kTock = "SFX_O_Tock";
constexpr const char* kClick = "SFX_O_Click";

struct Spot {
    float x;
    float y;
};

// Where each seat's token sits on the confirm pop-up: two across, two down.
constexpr Spot kTokenSpots[kSeatCount] = {{-2.64f, -2.04f}, {2.62f, -2.04f}, {-2.64f, 0.91f}, {2.62f, 0.91f}};

// The rows' columns: a row's x is its device times this (gamepad left, none
// in the middle, keyboard right); an empty row that is not highlighted rests
// just off the middle.
constexpr float kColumnWidth = 4.33f;
constexpr float kEmptyRowX = -0.01f;
// The highlight's step in y from one seat to the next.
constexpr float kSeatSpacing = 1.2f;

// Out of view: the confirm pieces below the screen, the warning and the
// background further down.
constexpr float kConfirmAway = 10.0f;
constexpr float kSceneAway = 20.0f;

// The letter of a device in the row pictures ("P1C", "P1D", "P1K").
char DeviceLetter(int device)
{
    constexpr char kLetters[] = {'C', 'D', 'K'};  // gamepad, none, keyboard
    // Subtracting SEAT_PAD (-1) turns the device into an index: -1 gives 0 ('C'), 0 gives 1 ('D'),
    // 1 gives 2 ('K'). The clamp keeps other values inside the array.
    return kLetters[std::clamp(device, int(SEAT_PAD), int(SEAT_KEYBOARD)) - SEAT_PAD];
}

// Appended, not "P" + std::string: GCC 12 takes that for an overlapping copy (-Wrestrict).
std::string RowPicture(unsigned seat, int device)
{
    // Seats count from 0 but pictures from 1: seat 2 on the keyboard gives "P3K".
    std::string name = "P";
    name += std::to_string(seat + 1);
    name += DeviceLetter(device);
    return name;
}

// Null passes through here and in GraphicsOf, which is what lets the piece helpers below skip a
// missing entity.
ENGINE::ECSTransform* TransformOf(ENGINE::Entity* entity) { return entity ? entity->GetTransform() : nullptr; }
ENGINE::ECSGraphics* GraphicsOf(ENGINE::Entity* entity) { return entity ? entity->GetGraphics() : nullptr; }

// One of the screen's own pop-up pieces, out of view below the screen; null
// when the entity pool is full.
ENGINE::Entity* CreatePopupPiece(const char* texture, int zIndex)
{
    ENGINE::Entity* piece = CreateEntityWith({ENGINE::ComponentType::TRANSFORM, ENGINE::ComponentType::GRAPHICS});
    if (!piece) return nullptr;
    PlacePiece(piece, 0.0f, kConfirmAway);
    ResizePiece(piece, 4.96f, 2.57f);
    if (ENGINE::ECSGraphics* graphics = piece->GetGraphics()) {
        graphics->SetLayerType(ENGINE::LayerType::UI);
        graphics->SetZIndex(zIndex);
        // The tokens pass null, as their picture depends on the seat's device and is set during
        // layout.
        if (texture) graphics->SetTexture(texture);
    }
    return piece;
}

bool Pressed(ENGINE::InputAction action) { return KeyPressed(PlayerKey(kPlayer1, action)); }

}  // namespace

void PlacePiece(ENGINE::Entity* entity, float x, float y)
{
    if (ENGINE::ECSTransform* transform = TransformOf(entity)) transform->SetPosition(x, y, 0.0f);
}

void PlacePieceX(ENGINE::Entity* entity, float x)
{
    if (ENGINE::ECSTransform* transform = TransformOf(entity)) transform->SetPosX(x);
}

void PlacePieceY(ENGINE::Entity* entity, float y)
{
    if (ENGINE::ECSTransform* transform = TransformOf(entity)) transform->SetPosY(y);
}

void ResizePiece(ENGINE::Entity* entity, float x, float y)
{
    if (ENGINE::ECSTransform* transform = TransformOf(entity)) transform->SetScale(x, y, 0.0f);
}

void DressPiece(ENGINE::Entity* entity, const std::string& texture)
{
    if (ENGINE::ECSGraphics* graphics = GraphicsOf(entity)) graphics->SetTexture(texture);
}

float MeasuredFrameSeconds() { return float(ENGINE::EngineTime::GetInstance()->GetDT()); }

ControlSelectionScreen::ControlSelectionScreen()
{
    // The keys rest for one move delay before the first edit. The pop-up pieces take z-indices 2
    // (panel), 3 (tokens) and 4 (picture).
    m_timer = m_moveDelay;
    m_confirmPanel = CreatePopupPiece("Player_CONFIRM", 2);
    m_playersPicture = CreatePopupPiece("PLAYERS", 4);
    for (ENGINE::Entity*& token : m_tokens) token = CreatePopupPiece(nullptr, 3);
}

ControlSelectionScreen::~ControlSelectionScreen()
{
    ENGINE::EntityManager* entities = ENGINE::EntityManager::GetInstance();
    if (!entities) return;
    // Only a piece still in use: its slot may already be gone with the scene.
    auto drop = [&](ENGINE::Entity* entity) {
        if (entity && entity->IsActive()) entities->DeleteEntity(entity);
    };
    for (ENGINE::Entity* row : m_rows) drop(row);
    for (ENGINE::Entity* overlay : m_overlays) drop(overlay);
    drop(m_confirmPanel);
    drop(m_playersPicture);
    for (ENGINE::Entity* token : m_tokens) drop(token);
}

void ControlSelectionScreen::BindEntities()
{
    struct Binding {
        const char* name;
        ENGINE::Entity** slot;
    };
    const Binding bindings[] = {
        {"P1", &m_rows[0]},
        {"P2", &m_rows[1]},
        {"P3", &m_rows[2]},
        {"P4", &m_rows[3]},
        {"Overlay_01", &m_overlays[0]},
        {"Overlay_02", &m_overlays[1]},
        {"Cont_BG", &m_background},
        {"MinPWarning", &m_warning},
    };
    // Cleared before the search, so binding again can't keep a pointer from an earlier scene when
    // a name is no longer found.
    for (const Binding& binding : bindings) *binding.slot = nullptr;

    ENGINE::EntityManager* entities = ENGINE::EntityManager::GetInstance();
    if (!entities) return;
    for (ENGINE::Entity& entity : entities->GetEntities()) {
        if (!entity.IsActive()) continue;
        for (const Binding& binding : bindings)
            if (entity.GetName() == binding.name) *binding.slot = &entity;
    }

    ResizePiece(m_background, 17.8f, 10.0f);
    // The background waits out of view until LayoutEditing brings it to the middle.
    PlacePieceY(m_background, kSceneAway);
    if (ENGINE::ECSGraphics* graphics = GraphicsOf(m_warning)) {
        graphics->SetLayerType(ENGINE::LayerType::UI);
        // Above the pop-up pieces' 2 to 4.
        graphics->SetZIndex(5);
    }
}

void ControlSelectionScreen::BindHighlight()
{
    m_highlight = FindEntityByTag("Highlight");
    if (ENGINE::ECSGraphics* graphics = GraphicsOf(m_highlight)) graphics->SetRGB(0.98f, 1.0f, 0.65f);
}

void ControlSelectionScreen::Edit(const EditChoices& choices)
{
    using ENGINE::InputAction;

    // The warning comes first and blocks all keys. Its time is counted in m_timer, which is
    // already negative when it closes, so the seat keys act again in the very next frame.
    if (m_warningOpen) {
        m_timer -= MeasuredFrameSeconds();
        if (m_timer < 0.0f) m_warningOpen = false;
        LayoutTokens();
        return;
    }

    if (m_confirmOpen) {
        if (Pressed(InputAction::Attack)) {
            if (choices.confirm) choices.confirm(*this);
            // With layoutAfterConfirm set, the code below goes on using this object, so the
            // callback must leave it alive.
            if (!choices.layoutAfterConfirm) return;
        } else if (Pressed(InputAction::Special)) {
            PlayMenuSound(kClick);
            m_confirmOpen = false;
            LayoutTokens();
            // Backing out also steps up one seat: a confirm opened from seat 3 returns to editing
            // at seat 2, while seat 0 stays.
            MoveUp();
        }
        LayoutTokens();
        return;
    }

    // Keys act only once the timer is below zero. With a delay of 0.1 s and frames of 0.04 s, a
    // key leaves 0.06, the next frames 0.02 and -0.02, and the frame after that reads keys again.
    if (m_timer < 0.0f) {
        if (Pressed(InputAction::Down)) {
            PlayMenuSound(kTock);
            m_seatDevice[m_seat] = m_carried;
            ResolveSharedDevice();
            if (m_seat < kSeatCount - 1) {
                ++m_seat;
                // Read after ResolveSharedDevice, which may just have emptied this very seat.
                m_carried = m_seatDevice[m_seat];
            }
            m_timer = m_moveDelay;
        } else if (Pressed(InputAction::Up)) {
            MoveUp();
        } else if (KeyPressed(ENGINE::VK::Return)) {
            PlayMenuSound(choices.returnSound);
            m_seatDevice[m_seat] = m_carried;
            // The seat is stored above before this check, so the highlighted seat counts too.
            if (SeatsComplete()) {
                m_confirmOpen = true;
            } else {
                m_warningOpen = true;
                m_timer = m_warningTime;
            }
        } else if (Pressed(InputAction::Attack)) {
            PlayMenuSound(kTock);
            // None, keyboard, gamepad, none again.
            m_carried = m_carried + 1 > SEAT_KEYBOARD ? SEAT_PAD : m_carried + 1;
            // Stored at once, so m_carried and the highlighted seat's entry agree; MoveUp relies
            // on this and stores nothing.
            m_seatDevice[m_seat] = m_carried;
            ResolveSharedDevice();
            m_timer = m_moveDelay;
        }
        // True when no key set the timer, or when the confirm has just opened: the pieces are laid
        // out and the timer stays expired.
        if (!(m_timer > 0.0f)) {
            LayoutTokens();
            return;
        }
    }

    // The keys rest while the pause runs out.
    m_timer -= MeasuredFrameSeconds();
    LayoutTokens();
}

void ControlSelectionScreen::MoveUp()
{
    PlayMenuSound(kTock);
    LayoutTokens();
    m_carried = m_seatDevice[m_seat > 0 ? m_seat - 1 : 0];
    // m_seat is unsigned, so stepping up from 0 would wrap to a huge index. The device above is
    // fetched before the step.
    if (m_seat > 0) --m_seat;
    m_timer = m_moveDelay;
}

void ControlSelectionScreen::ResolveSharedDevice()
{
    // A key changes one seat at a time, so emptying one is enough. With seats 0 and 1 on the
    // keyboard and seat 2 switched to it, the search goes 3, then 0, and empties seat 0. The
    // highlighted seat itself is never reached.
    if (std::count(m_seatDevice.begin(), m_seatDevice.end(), SEAT_KEYBOARD) < 3) return;
    for (unsigned step = 1; step < kSeatCount; ++step) {
        const unsigned seat = (m_seat + step) % kSeatCount;
        if (m_seatDevice[seat] == SEAT_KEYBOARD) {
            m_seatDevice[seat] = SEAT_EMPTY;
            LayoutTokens();
            return;
        }
    }
}

void ControlSelectionScreen::LayoutTokens()
{
    // The confirm pop-up takes precedence over the warning, and editing is what remains.
    if (m_confirmOpen)
        LayoutConfirm();
    else if (m_warningOpen)
        PlacePiece(m_warning, 0.0f, 0.0f);
    else
        LayoutEditing();
}

void ControlSelectionScreen::LayoutConfirm()
{
    PlacePiece(m_confirmPanel, 0.0f, 0.0f);
    ResizePiece(m_confirmPanel, 17.8f, 10.0f);
    PlacePiece(m_playersPicture, 0.0f, -1.95f);
    ResizePiece(m_playersPicture, 7.0f, 3.5f);

    // Counted afresh in every frame: the first keyboard seat is always
    // player 1's layout, the second player 2's.
    m_firstKeyboardToken = false;
    for (unsigned seat = 0; seat < kSeatCount; ++seat) {
        const int device = m_seatDevice[seat];
        // An empty seat's token is left out of view, where it was created or where LayoutEditing
        // put it.
        if (device == SEAT_EMPTY) continue;
        ENGINE::Entity* token = m_tokens[seat];
        if (device == SEAT_KEYBOARD) {
            // Seats set to keyboard, gamepad, keyboard and none get "P1Token", "ContToken",
            // "P2Token" and no token.
            DressPiece(token, m_firstKeyboardToken ? "P2Token" : "P1Token");
            m_firstKeyboardToken = true;
        } else {
            DressPiece(token, "ContToken");
        }
        PlacePiece(token, kTokenSpots[seat].x, kTokenSpots[seat].y);
    }
}

void ControlSelectionScreen::LayoutEditing()
{
    // Chooses the warning's picture ahead of time, by the same rules as SeatsComplete: one for an
    // empty seat 0 or 1, the other for seat 3 taken while seat 2 is empty. LayoutTokens then only
    // has to move it into view.
    if (!m_seatDevice[0] || !m_seatDevice[1])
        DressPiece(m_warning, "Popup_Notice");
    else if (!m_seatDevice[2] && m_seatDevice[3])
        DressPiece(m_warning, "Popup_Notice_2");
    PlacePieceY(m_warning, kSceneAway);
    PlacePiece(m_background, 0.0f, 0.0f);

    ENGINE::Entity* row = m_rows[m_seat];
    // Gives x -4.33 for a gamepad, 0 for none and 4.33 for the keyboard.
    PlacePieceX(row, float(m_carried) * kColumnWidth);
    DressPiece(row, RowPicture(m_seat, m_carried));
    if (m_carried == SEAT_PAD) DressPiece(m_tokens[m_seat], "ContToken");
    for (unsigned seat = 0; seat < kSeatCount; ++seat) {
        // Only empty seats are reset, which returns a row to the middle after ResolveSharedDevice
        // emptied it. A taken seat's row keeps the column and picture it got while highlighted.
        if (seat == m_seat || m_seatDevice[seat] != SEAT_EMPTY) continue;
        PlacePieceX(m_rows[seat], kEmptyRowX);
        DressPiece(m_rows[seat], RowPicture(seat, SEAT_EMPTY));
    }

    // Offsets count from m_highlightHome, which must hold seat 0's position: seat 2 lies 2.4
    // further in y.
    PlacePiece(m_highlight, m_highlightHome.X, m_highlightHome.Y + kSeatSpacing * float(m_seat));
    PlaceOverlays();

    PlacePieceY(m_confirmPanel, kConfirmAway);
    PlacePieceY(m_playersPicture, kConfirmAway);
    for (ENGINE::Entity* token : m_tokens) PlacePieceY(token, kConfirmAway);
}

void ControlSelectionScreen::PlaceOverlays()
{
    m_firstOverlayPlaced = false;
    m_secondOverlayPlaced = false;
    // With fewer than two keyboard seats a layout is still free, so no column is covered.
    if (std::count(m_seatDevice.begin(), m_seatDevice.end(), SEAT_KEYBOARD) < 2) {
        for (ENGINE::Entity* overlay : m_overlays) PlacePiece(overlay, 0.0f, kConfirmAway);
        return;
    }
    // Both keyboard layouts are taken: the other seats' keyboard column is
    // covered, the first such seat by one overlay, the second by the other.
    std::size_t used = 0;
    for (unsigned seat = 0; seat < kSeatCount && used < m_overlays.size(); ++seat) {
        if (m_seatDevice[seat] == SEAT_KEYBOARD) continue;
        // With seats 0 and 2 on the keyboard, the overlays go to the rows of seats 1 and 3. A
        // missing row still uses up its overlay.
        if (ENGINE::ECSTransform* row = TransformOf(m_rows[seat]))
            PlacePiece(m_overlays[used], kColumnWidth, row->GetPosY());
        (used == 0 ? m_firstOverlayPlaced : m_secondOverlayPlaced) = true;
        ++used;
    }
}

void ControlSelectionScreen::ResetSeats()
{
    // Only state changes here; the pieces follow at the next LayoutTokens.
    m_timer = m_moveDelay;
    m_seat = 0;
    m_seatDevice.fill(SEAT_EMPTY);
    m_carried = SEAT_EMPTY;
    m_confirmOpen = false;
    m_firstOverlayPlaced = false;
    m_secondOverlayPlaced = false;
}

int ControlSelectionScreen::TakenSeats() const
{
    // Compared with SEAT_EMPTY, not tested for being positive, because a gamepad is -1.
    return int(std::count_if(m_seatDevice.begin(), m_seatDevice.end(), [](int d) { return d != SEAT_EMPTY; }));
}

void ControlSelectionScreen::AssignSeats() const
{
    // The seats aren't checked here; Edit opens the confirm pop-up only when SeatsComplete holds.
    const SeatDevices devices = m_seatDevice;
    ENGINE::InputSystem::GetInstance()->AssignControls(devices);
}

bool ControlSelectionScreen::SeatsComplete() const
{
    // Gamepad, keyboard, none, none is complete; gamepad, keyboard, none, gamepad is not, because
    // seat 3 is taken past an empty seat 2.
    const bool gap = m_seatDevice[2] == SEAT_EMPTY && m_seatDevice[3] != SEAT_EMPTY;
    return m_seatDevice[0] != SEAT_EMPTY && m_seatDevice[1] != SEAT_EMPTY && !gap;
}

}  // namespace GAME
