#pragma once
// The seat editor, ControlSelectionScreen (the control selection was the
// first screen to run it, hence the class's name): four seats (rows "P1" to "P4"), each set to no device, the
// keyboard or a gamepad, at most two of them on the keyboard; then a confirm
// pop-up with one token per seat. The control selection runs it as its whole
// screen, the options screen as its controls side; each hands it its own
// Return sound and confirm through EditChoices. Only player 1's keys drive it.
//
// The rows, overlays, warning, background and highlight are scene entities
// bound by name or tag; the confirm panel, the "PLAYERS" picture and the four
// tokens are its own. Any of them may be missing (a scene without the piece, a
// full entity pool): a missing piece is skipped, never touched.
#include <array>
#include <string>

#include "engine/ecs/Vector2D.h"

namespace ENGINE {
class Entity;
}

namespace GAME {

// A seat's device, as InputSystem::AssignControls takes it.
enum SeatDevice : int { SEAT_PAD = -1, SEAT_EMPTY = 0, SEAT_KEYBOARD = 1 };
inline constexpr int kSeatCount = 4;
using SeatDevices = std::array<int, kSeatCount>;

class ControlSelectionScreen;

// What the two screens that run the editor do differently.
struct EditChoices {
    // Played when Return asks for the confirm pop-up.
    const char* returnSound;
    // Attack in the confirm pop-up: hand the seats over.
    void (*confirm)(ControlSelectionScreen& screen);
    // Whether the pieces are laid out again in the frame of the confirm.
    bool layoutAfterConfirm;
};

class ControlSelectionScreen {
public:
    // Creates the confirm panel, the "PLAYERS" picture and the four tokens,
    // all out of view.
    ControlSelectionScreen();
    // Deletes the rows, the overlays and its own six entities; the warning, the
    // background and the highlight stay with the scene.
    ~ControlSelectionScreen();
    ControlSelectionScreen(const ControlSelectionScreen&) = delete;
    ControlSelectionScreen& operator=(const ControlSelectionScreen&) = delete;

    // Finds the rows, overlays, "Cont_BG" and "MinPWarning" among the active
    // entities by name (a later one of a name wins) and sets the last two up.
    void BindEntities();
    // The highlight is the first active entity tagged "Highlight", tinted; null
    // when there is none.
    void BindHighlight();

    // One frame of editing: the warning's count-down, the confirm pop-up's
    // keys, or the seat keys (each change pauses the keys for m_moveDelay).
    void Edit(const EditChoices& choices);
    // At most two keyboard seats: with a third, the next keyboard seat after
    // the highlighted one (cyclically) is emptied.
    void ResolveSharedDevice();
    // Places and dresses every piece for the confirm pop-up, the warning or
    // editing, whichever is open.
    void LayoutTokens();

    // Back to the start of editing: seat 0, every seat empty, nothing open.
    void ResetSeats();
    // Seats whose device is not empty.
    int TakenSeats() const;
    // Hands a copy of the seats to the input system (schemes and pads).
    void AssignSeats() const;
    // Whether Return may open the confirm: seats 1 and 2 taken, no gap.
    bool SeatsComplete() const;

    unsigned m_seat = 0;
    SeatDevices m_seatDevice{};
    bool m_confirmOpen = false;
    bool m_firstOverlayPlaced = false;
    bool m_secondOverlayPlaced = false;
    std::array<ENGINE::Entity*, kSeatCount> m_rows{};
    std::array<ENGINE::Entity*, 2> m_overlays{};
    ENGINE::Entity* m_confirmPanel = nullptr;
    ENGINE::Entity* m_playersPicture = nullptr;
    std::array<ENGINE::Entity*, kSeatCount> m_tokens{};
    ENGINE::Entity* m_warning = nullptr;
    bool m_firstKeyboardToken = false;
    float m_moveDelay = 0.1f;
    float m_warningTime = 1.0f;
    ENGINE::Entity* m_background = nullptr;
    ENGINE::Entity* m_highlight = nullptr;
    ENGINE::Vector2D m_highlightHome{0.0f, 0.0f, 0.0f};
    int m_carried = SEAT_EMPTY;
    bool m_warningOpen = false;
    float m_timer = 0.1f;

private:
    void MoveUp();
    void LayoutConfirm();
    void LayoutEditing();
    void PlaceOverlays();
};

// The measured length of the last frame in seconds ("DeltaTime").
float MeasuredFrameSeconds();

// Edits of a screen piece that may be missing: a null entity, or one without
// the component, is skipped. Positions get z 0 and scales z 0.
void PlacePiece(ENGINE::Entity* entity, float x, float y);
void PlacePieceX(ENGINE::Entity* entity, float x);
void PlacePieceY(ENGINE::Entity* entity, float y);
void ResizePiece(ENGINE::Entity* entity, float x, float y);
void DressPiece(ENGINE::Entity* entity, const std::string& texture);

}  // namespace GAME
