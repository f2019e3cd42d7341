#pragma once
// Inside the platform layer only: how the event pump hands events to the
// keyboard table and the pad slots.
#include <SDL.h>

namespace platform::detail {

void HandleKeyEvent(const SDL_Event& event);
void HandlePadEvent(const SDL_Event& event);
void ClosePads();
// Soak runs: virtual pads that come, go and press at random (VirtualPads.cpp).
void TickVirtualPads();

}  // namespace platform::detail
