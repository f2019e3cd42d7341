#include "platform/Events.h"

#include "platform/InputEvents.h"

#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

bool g_started = false;
bool g_pumping = false;
int g_nextListenerId = 1;
std::vector<std::pair<int, EventListener>> g_listeners;

}  // namespace

bool InitEvents()
{
    if (g_started) return true;
    // Pads are read whether or not our window has the focus, as the game expects.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        // Events alone still carry the keyboard.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
        g_started = true;
        return false;
    }
    g_started = true;
    return true;
}

void ShutdownEvents()
{
    if (!g_started) return;
    detail::ClosePads();
    SDL_QuitSubSystem(kSubsystems);
    g_started = false;
}

void PumpEvents()
{
    if (!g_started) InitEvents();
    detail::TickVirtualPads();
    g_pumping = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        detail::HandleKeyEvent(event);
        detail::HandlePadEvent(event);
        // By index and by copy: a listener may add or remove listeners.
        for (size_t i = 0; i < g_listeners.size(); ++i) {
            EventListener listener = g_listeners[i].second;
            if (listener) listener(event);
        }
    }
    g_pumping = false;
    std::erase_if(g_listeners, [](const auto& entry) { return !entry.second; });
}

int AddEventListener(EventListener listener)
{
    const int id = g_nextListenerId++;
    g_listeners.emplace_back(id, std::move(listener));
    return id;
}

void RemoveEventListener(int id)
{
    // Inside the pump the entry is only emptied (and dropped after it), so a
    // listener may remove itself or another.
    for (auto& entry : g_listeners)
        if (entry.first == id) entry.second = nullptr;
    if (!g_pumping) std::erase_if(g_listeners, [](const auto& entry) { return !entry.second; });
}

}  // namespace platform
