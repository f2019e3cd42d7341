#include "engine/graphics/OpenGLs.h"

#include <GL/glew.h>

#include <string>

#include "platform/Window.h"

namespace ENGINE {

void OpenGLs::CreateGLContext()
{
    platform::Window* window = platform::GameWindow();
    if (!window || !window->Exists()) throw std::string("Error OpenGL : Pixel Format Number failed !");
    window->CreateGLContexts(m_contextsShared);
    m_created = true;
}

void OpenGLs::LoadEntryPoints()
{
    // Core contexts list no extensions the old way: let GLEW ask for each entry.
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    // Without a GLX display GLEW reports "no GLX display" although GL works.
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) throw std::string("glewInit() failed");
    glGetError();  // GLEW's probing leaves an error behind on core contexts
}

void OpenGLs::SwapBuffers()
{
    if (platform::Window* window = platform::GameWindow(); window && m_created) window->SwapBuffers();
}

}  // namespace ENGINE
