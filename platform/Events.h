#pragma once
// The event pump: the one place that takes events from SDL. It feeds the
// keyboard table and the pads itself and hands every event on to listeners
// (the window and the editor's GUI back end hook in here).
#include <functional>

union SDL_Event;

namespace platform {

using EventListener = std::function<void(const SDL_Event&)>;

// Starts SDL's event, joystick and game-controller parts. Safe to call again and
// without a display; returns false (and pads stay absent) when SDL refuses.
bool InitEvents();

// Closes the pads and stops what InitEvents started.
void ShutdownEvents();

// Takes every pending event once: keys into the keyboard table, pad hot-plug
// into the pad slots, then each event to every listener in registration order.
void PumpEvents();

// Registers a listener; the returned id removes it again.
int AddEventListener(EventListener listener);
void RemoveEventListener(int id);

}  // namespace platform
