// The game window's GL context pair, on the real SDL window under Xvfb.
#include "engine/graphics/OpenGLs.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>

#include <SDL.h>

#include "platform/SdlWindow.h"

using namespace ENGINE;

TEST(OpenGLs, WithoutAWindowCreationFailsWithThePixelFormatText)
{
    platform::SetGameWindow(nullptr);
    OpenGLs gl;
    try {
        gl.CreateGLContext();
        FAIL() << "no exception";
    } catch (const std::string& text) {
        EXPECT_EQ(text, "Error OpenGL : Pixel Format Number failed !");
    }
    EXPECT_FALSE(gl.m_created);
}

TEST(OpenGLs, MakesASharedContextPairCurrentOnTheGameWindow)
{
    // Other tests of this program draw through their own current context: give
    // it back when done.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
    struct Restore {
        SDL_Window* window;
        SDL_GLContext context;
        ~Restore()
        {
            if (window) SDL_GL_MakeCurrent(window, context);
        }
    };
    std::string error;
    auto window = platform::SdlWindow::Create("Marrowgale", 64, 48, error);
    const Restore restore{previousWindow, previousContext};  // before the window and its contexts go
    if (!window) GTEST_SKIP() << "no display: " << error;
    platform::SetGameWindow(window.get());

    OpenGLs gl;
    ASSERT_NO_THROW(gl.CreateGLContext());
    EXPECT_TRUE(gl.m_created);
    EXPECT_TRUE(gl.m_contextsShared);

    ASSERT_NO_THROW(gl.LoadEntryPoints());
    GLint depth = 0, stencil = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &depth);
    EXPECT_GE(depth, 3);
    // The default framebuffer carries the requested depth and stencil bits.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencil);
    EXPECT_EQ(depth, 24);
    EXPECT_EQ(stencil, 8);

    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    gl.SwapBuffers();
    platform::SetGameWindow(nullptr);
}
