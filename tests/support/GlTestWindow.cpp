/*
 * Gives the GL tests one shared hidden window with a live 3.3 core context, along with helpers
 * that read pixels, compare colours and write files. Get() creates the window on first use, and a
 * failure there aborts the process, since no GL test could run without a context. Tests draw, read
 * back with ReadPixel and compare with Near, while GlScratchDir holds their files and deletes them
 * afterwards.
 */
#include "support/GlTestWindow.h"

#include <GL/glew.h>
#include <SDL.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace testsupport {

GlTestWindow& GlTestWindow::Get()
{
    // Never destroyed: the context must outlive every static that holds GL names.
    static GlTestWindow* window = new GlTestWindow(320, 180);
    return *window;
}

GlTestWindow::GlTestWindow(int width, int height) : m_width(width), m_height(height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "GlTestWindow: SDL video failed: %s\n", SDL_GetError());
        std::abort();
    }
    // These attributes must be set before the window is created, because SDL picks the pixel
    // format and context version from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    m_window = SDL_CreateWindow("gl test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!m_window) {
        std::fprintf(stderr, "GlTestWindow: window failed: %s\n", SDL_GetError());
        std::abort();
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context || SDL_GL_MakeCurrent(m_window, m_context) != 0) {
        std::fprintf(stderr, "GlTestWindow: context failed: %s\n", SDL_GetError());
        std::abort();
    }
    // Must come before glewInit: without it, GLEW can leave entry points unloaded on a core
    // context.
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    // The missing GLX display is tolerated because GLEW reports it after loading the GL functions,
    // for example when the context was made through EGL.
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) {
        std::fprintf(stderr, "GlTestWindow: glewInit failed: %u\n", glew);
        std::abort();
    }
    TakeGlError();  // GLEW's probing leaves an error behind on core contexts
}

GlTestWindow::~GlTestWindow()
{
    SDL_GL_DeleteContext(m_context);
    SDL_DestroyWindow(m_window);
}

Rgba GlTestWindow::ReadPixel(int x, int y, int height)
{
    Rgba out{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom, so y is flipped: in a buffer 180 high, y 0 reads row 179.
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

unsigned GlTestWindow::TakeGlError()
{
    const GLenum first = glGetError();
    // Several error flags can be pending and each call clears one, so the loop runs until none is
    // left to be blamed on later code.
    while (glGetError() != GL_NO_ERROR) {}
    return first;
}

bool Near(const Rgba& a, const Rgba& b, int tol)
{
    // Alpha is left out. A difference equal to tol still passes: with tol 3, 255 matches 252 but
    // not 251.
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > tol) return false;
    return true;
}

GlScratchDir::GlScratchDir(const std::string& label)
{
    namespace fs = std::filesystem;
    static std::atomic<int> counter{0};
    // The process id keeps parallel test runs apart and the counter keeps folders within one run
    // apart, so labels may repeat.
    const std::string leaf = "marrowgale-" + label + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const fs::path folder = fs::temp_directory_path() / leaf;
    // Process ids get reused, so a folder left by a killed run could have this name; it must start
    // empty.
    fs::remove_all(folder);
    fs::create_directories(folder);
    m_osPath = folder.string();
    // Both paths are resolved first, so that symbolic links cannot throw off the number of ".."
    // steps.
    std::string relative = fs::relative(fs::canonical(folder), fs::canonical(fs::current_path())).generic_string();
    for (char& c : relative)
        if (c == '/') c = '\\';
    m_enginePath = relative;
}

GlScratchDir::~GlScratchDir()
{
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor, which would
    // end the process.
    std::filesystem::remove_all(m_osPath, ec);
}

bool WritePng(const std::string& osPath, int width, int height, int channels, const std::vector<std::uint8_t>& pixels)
{
    // The last argument is the row stride in bytes: rows are packed without padding, so 2 RGBA
    // pixels take 8.
    return stbi_write_png(osPath.c_str(), width, height, channels, pixels.data(), width * channels) != 0;
}

bool WriteJpg(const std::string& osPath, int width, int height, const std::vector<std::uint8_t>& rgb)
{
    // JPEG is lossy even at quality 95, so pixels decoded from this file need a tolerance when
    // compared.
    return stbi_write_jpg(osPath.c_str(), width, height, 3, rgb.data(), 95) != 0;
}

bool WriteFile(const std::string& osPath, const std::string& bytes)
{
    std::ofstream out(osPath, std::ios::binary);
    out << bytes;
    return bool(out);
}

}  // namespace testsupport
