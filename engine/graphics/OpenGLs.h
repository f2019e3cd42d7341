#pragma once
// The game window's OpenGL context: made once at start-up, current on the game
// thread for the whole run, with the GL entry points loaded for it.

namespace ENGINE {

class OpenGLs {
public:
    // Builds the context pair for the shell's window. Throws the failure text
    // ("Error OpenGL : ... failed !"); no context is current afterwards.
    void CreateGLContext();
    // Loads the GL entry points (GLEW) for the current context. Throws
    // "glewInit() failed" when they cannot be had: nothing could be drawn.
    void LoadEntryPoints();
    void SwapBuffers();

    bool m_contextsShared = false;
    bool m_created = false;
};

}  // namespace ENGINE
