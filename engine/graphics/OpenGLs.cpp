#include "engine/graphics/OpenGLs.h"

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

void OpenGLs::SwapBuffers()
{
    if (platform::Window* window = platform::GameWindow(); window && m_created) window->SwapBuffers();
}

}  // namespace ENGINE
