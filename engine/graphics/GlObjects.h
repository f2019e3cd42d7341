#pragma once
// Owners for GL object names: each frees its object when it goes, and can be
// moved but not copied, so a GL object has exactly one owner.
#include <GL/glew.h>

#include <utility>

namespace ENGINE {

template <class Traits>
class GlHandle {
public:
    GlHandle() = default;
    explicit GlHandle(GLuint id) : m_id(id) {}
    ~GlHandle() { Reset(); }

    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;
    GlHandle(GlHandle&& other) noexcept : m_id(std::exchange(other.m_id, 0u)) {}
    GlHandle& operator=(GlHandle&& other) noexcept
    {
        if (this != &other) Reset(std::exchange(other.m_id, 0u));
        return *this;
    }

    GLuint Get() const { return m_id; }
    explicit operator bool() const { return m_id != 0; }

    // Frees the held object (if any) and takes id.
    void Reset(GLuint id = 0)
    {
        if (m_id != 0) Traits::Delete(m_id);
        m_id = id;
    }

private:
    GLuint m_id = 0;
};

// The entry points past GL 1.1 are loaded at run time: before the loader ran they
// are null, and a handle that never held an object must still be destructible.
struct GlTextureTraits {
    static void Delete(GLuint id) { glDeleteTextures(1, &id); }
};
struct GlBufferTraits {
    static void Delete(GLuint id)
    {
        if (glDeleteBuffers) glDeleteBuffers(1, &id);
    }
};
struct GlVertexArrayTraits {
    static void Delete(GLuint id)
    {
        if (glDeleteVertexArrays) glDeleteVertexArrays(1, &id);
    }
};
struct GlFramebufferTraits {
    static void Delete(GLuint id)
    {
        if (glDeleteFramebuffers) glDeleteFramebuffers(1, &id);
    }
};
struct GlProgramTraits {
    static void Delete(GLuint id)
    {
        if (glDeleteProgram) glDeleteProgram(id);
    }
};
struct GlShaderTraits {
    static void Delete(GLuint id)
    {
        if (glDeleteShader) glDeleteShader(id);
    }
};

using GlTexture = GlHandle<GlTextureTraits>;
using GlBuffer = GlHandle<GlBufferTraits>;
using GlVertexArray = GlHandle<GlVertexArrayTraits>;
using GlFramebuffer = GlHandle<GlFramebufferTraits>;
using GlProgram = GlHandle<GlProgramTraits>;
using GlShader = GlHandle<GlShaderTraits>;

// One new name from a glGen* entry point (glGenTextures, glGenBuffers, ...).
inline GLuint GenName(void (*gen)(GLsizei, GLuint*))
{
    GLuint id = 0;
    gen(1, &id);
    return id;
}

}  // namespace ENGINE
