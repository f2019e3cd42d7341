/*
 * Keeps a plain pointer to the window; nothing here deletes it.
 */
#include "platform/Window.h"

namespace platform {

namespace {
Window* g_gameWindow = nullptr;
}

Window* GameWindow() { return g_gameWindow; }
void SetGameWindow(Window* window) { g_gameWindow = window; }

}  // namespace platform
