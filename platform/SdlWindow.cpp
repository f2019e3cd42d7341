/*
 * Runs the game window on SDL2: borderless, created hidden, with two OpenGL contexts and a cursor
 * loaded from a file. SDL events reach OnEvent through the listener that Create registers; it
 * either destroys the window or queues a command, which TakeMessage hands out and Dispatch carries
 * out. m_window is the state the methods share: once Destroy nulls it, placing, minimising and
 * swapping do nothing. CreateGLContexts has to follow Create, and SwapBuffers has no effect until
 * the contexts exist.
 */
#include "platform/SdlWindow.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/CursorFile.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace platform {

std::unique_ptr<SdlWindow> SdlWindow::Create(const std::string& title, int width, int height, std::string& error)
{
    InitEvents();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // The context the engine draws with: RGBA 32, depth 24, stencil 8, double buffered.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The buffer sizes above have to be set before SDL_CreateWindow, because the pixel format is
    // picked with the window. A 3.3 core context has no fixed-function pipeline, so drawing needs
    // shaders.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);

    // SDL cannot make a 0 x 0 window; the shell maximises it right after anyway.
    const int w = width > 0 ? width : 1;
    const int h = height > 0 ? height : 1;
    SDL_Window* handle =
        SDL_CreateWindow(title.c_str(), 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    // SDL refuses a GL window when the GL format cannot be had (no matching
    // pixel format, no GL library). The window is made without GL then: its
    // context creation reports the pixel format, and start-up ends in order.
    if (!handle) handle = SDL_CreateWindow(title.c_str(), 0, 0, w, h, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    if (!handle) {
        error = SDL_GetError();
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->m_window = handle;
    // The listener holds a raw pointer. It stays valid when the unique_ptr moves to the caller,
    // since the object itself stays where it is; the destructor has to remove the listener before
    // anything else goes.
    SdlWindow* self = window.get();
    window->m_listenerId = AddEventListener([self](const SDL_Event& event) { self->OnEvent(event); });
    return window;
}

SdlWindow::~SdlWindow()
{
    if (m_listenerId >= 0) RemoveEventListener(m_listenerId);
    if (m_cursor) SDL_FreeCursor(m_cursor);
    if (m_sharedContext) SDL_GL_DeleteContext(m_sharedContext);
    if (m_context) SDL_GL_DeleteContext(m_context);
    Destroy();
}

// A second call does nothing, as when the destructor runs after a close event. The queue is
// emptied with the window, so PeekMessage and TakeMessage then report nothing pending.
void SdlWindow::Destroy()
{
    if (!m_window) return;
    SDL_DestroyWindow(m_window);
    m_window = nullptr;
    m_queue.clear();
}

void SdlWindow::OnEvent(const SDL_Event& event)
{
    if (!m_window) return;
    if (event.type == SDL_QUIT) {
        Destroy();
        return;
    }
    // Ids are compared so that closing another SDL window of the process does not end this one.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
        event.window.windowID == SDL_GetWindowID(m_window)) {
        Destroy();
        return;
    }
    // The About accelerators: Alt with '?' or '/' (the same key on a US layout).
    if (event.type == SDL_KEYDOWN && (event.key.keysym.mod & KMOD_ALT) &&
        event.key.keysym.scancode == SDL_SCANCODE_SLASH) {
        // Shift is not checked, so '?' and '/' both match. The box itself opens later, when the
        // command reaches Dispatch.
        m_queue.push_back({MessageKind::Command, COMMAND_ABOUT});
    }
}

bool SdlWindow::PeekMessage()
{
    PumpEvents();
    // A paint request stays pending for as long as the window exists.
    return m_window != nullptr || !m_queue.empty();
}

// Commands go out before painting: with one About command queued, the first call returns it and
// the next returns a paint message. Paint messages are made on the spot and never queued, so they
// cannot pile up. On false, out is left as it was.
bool SdlWindow::TakeMessage(Message& out)
{
    PumpEvents();
    if (!m_queue.empty()) {
        out = m_queue.front();
        m_queue.pop_front();
        return true;
    }
    if (!m_window) return false;
    out = Message{MessageKind::Paint, 0};
    return true;
}

void SdlWindow::Dispatch(const Message& message)
{
    if (message.kind != MessageKind::Command) return;
    if (message.command == COMMAND_ABOUT) {
        // The box is modal: the call returns once the user closes it, and the caller waits until
        // then.
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "About Marrowgale",
                                 "Marrowgale, Version 1.0\nA local-multiplayer arena game.", m_window);
    } else if (message.command == COMMAND_EXIT) {
        Destroy();
    }
}

void SdlWindow::SetCursor()
{
    if (m_cursor) SDL_SetCursor(m_cursor);
}

void SdlWindow::HideCursor() { SDL_ShowCursor(SDL_DISABLE); }

// SDL is called only for what differs, so repeating the same rectangle leaves the window alone. A
// width or height of zero or less keeps the present size, while the position still changes.
void SdlWindow::Place(int x, int y, int width, int height)
{
    if (!m_window) return;
    int cx = 0, cy = 0, cw = 0, ch = 0;
    SDL_GetWindowPosition(m_window, &cx, &cy);
    SDL_GetWindowSize(m_window, &cw, &ch);
    if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(m_window);
    if (cx != x || cy != y) SDL_SetWindowPosition(m_window, x, y);
    if ((cw != width || ch != height) && width > 0 && height > 0) SDL_SetWindowSize(m_window, width, height);
}

bool SdlWindow::IsMinimised() const { return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED); }

bool SdlWindow::IsActive() const { return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_INPUT_FOCUS); }

void SdlWindow::Minimise()
{
    if (m_window) SDL_MinimizeWindow(m_window);
}

// With a null event pointer SDL leaves the event in its queue, so the next pump still finds it.
void SdlWindow::WaitForEvents(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

void SdlWindow::SetTitle(const std::string& title)
{
    if (m_window) SDL_SetWindowTitle(m_window, title.c_str());
}

// Measures the desktop of display 0, not the window. Callers must be ready for 0, the answer when
// SDL cannot tell.
int SdlWindow::ScreenWidth() const
{
    SDL_DisplayMode mode;
    return SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.w : 0;
}

int SdlWindow::ScreenHeight() const
{
    SDL_DisplayMode mode;
    return SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.h : 0;
}

void SdlWindow::SwapBuffers()
{
    if (m_window && m_context) SDL_GL_SwapWindow(m_window);
}

void SdlWindow::ShowMaximised()
{
    if (!m_window) return;
    SDL_ShowWindow(m_window);
    SDL_MaximizeWindow(m_window);
    SDL_RaiseWindow(m_window);
}

// Failures are thrown as std::string, so a handler for std::exception does not catch them. A
// window that Create made without GL ends at the first check.
void SdlWindow::CreateGLContexts(bool& shared)
{
    if (!m_window || !(SDL_GetWindowFlags(m_window) & SDL_WINDOW_OPENGL))
        throw std::string("Error OpenGL : Pixel Format Number failed !");
    // Nulling both pointers keeps the destructor from deleting the contexts again. This always
    // throws, so code after a fail line can count on its check having passed.
    const auto fail = [this](const char* text) {
        SDL_GL_MakeCurrent(m_window, nullptr);
        if (m_sharedContext) SDL_GL_DeleteContext(m_sharedContext);
        if (m_context) SDL_GL_DeleteContext(m_context);
        m_sharedContext = m_context = nullptr;
        throw std::string(text);
    };

    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) fail("Error OpenGL : Create Context failed !");
    // The buffers the engine relies on: a 24-bit depth and an 8-bit stencil buffer.
    int depth = 0, stencil = 0;
    // The sizes set in Create were only requests; this reads what the new, now current context
    // really has. A 16-bit depth buffer, say, fails here.
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    if (depth < 24 || stencil < 8) fail("Error OpenGL : Set Pixel Format failed !");

    // The second context shares objects with the first (made while the first is
    // current). Without sharing, start-up goes on with an unshared second context.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    m_sharedContext = SDL_GL_CreateContext(m_window);
    shared = m_sharedContext != nullptr;
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (!m_sharedContext) {
        SDL_GL_MakeCurrent(m_window, m_context);
        m_sharedContext = SDL_GL_CreateContext(m_window);
        if (!m_sharedContext) fail("Error OpenGL : Create Context failed !");
    }
    // Creating the second context made that one current, so the first is bound again for drawing.
    if (SDL_GL_MakeCurrent(m_window, m_context) != 0) fail("Error OpenGL : Make Current Context failed !");
}

// A size of zero or less keeps the file's own dimensions; otherwise the cursor becomes a square of
// that many pixels. On failure the cursor in use stays, because m_cursor is replaced only once the
// new one exists.
bool SdlWindow::LoadCursorFile(const std::string& enginePath, int size)
{
    std::string text;
    if (!ReadTextFile(enginePath, text)) return false;
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    CursorImage image;
    if (!DecodeCursorFile(bytes, image)) return false;
    const int width = image.width;
    const int height = image.height;

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_BGRA32);
    if (!surface) return false;
    // Copied row by row because SDL may pad its rows: pitch can exceed width * 4, while the
    // decoded image is packed tight.
    for (int row = 0; row < height; ++row)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + size_t(row) * surface->pitch,
                    image.bgra.data() + size_t(row) * size_t(width) * 4, size_t(width) * 4);
    SDL_Surface* scaled = surface;
    if (size > 0 && (width != size || height != size)) {
        scaled = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_BGRA32);
        if (scaled) SDL_BlitScaled(surface, nullptr, scaled, nullptr);
    }
    const int hotX = image.hotX;
    const int hotY = image.hotY;
    // The hot spot scales with the picture: hotX 8 in a 32-pixel image drawn at 48 gives 8 * 48 /
    // 32 = 12. Dividing first would give 0 in integers.
    SDL_Cursor* cursor = scaled ? SDL_CreateColorCursor(scaled, hotX * (size > 0 ? size : width) / width,
                                                        hotY * (size > 0 ? size : height) / height)
                                : nullptr;
    // Without scaling, scaled is surface itself, and this check keeps it from being freed twice.
    if (scaled && scaled != surface) SDL_FreeSurface(scaled);
    SDL_FreeSurface(surface);
    if (!cursor) return false;
    if (m_cursor) SDL_FreeCursor(m_cursor);
    m_cursor = cursor;
    SDL_SetCursor(m_cursor);
    return true;
}

}  // namespace platform
