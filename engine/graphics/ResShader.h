#pragma once
// A GL shader program built from a vertex and a fragment source file. Compile
// and link errors go to standard output with GL's info log; the program is kept
// (and registered) whatever the outcome.
#include <GL/glew.h>

#include <glm/mat4x4.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/GlObjects.h"
#include "engine/graphics/Resource.h"

namespace ENGINE {

class ResShader : public Resource {
public:
    // The path is the vertex source; nothing is compiled until loadShader.
    ResShader(const std::string& name, const std::string& vertexPath, const std::string& fragmentPath);
    ~ResShader() override;  // frees the program and both shader objects

    void _Serialize(JsonWriter& writer) const override;  // "VERTEX_PATH", "FRAGMENT_PATH"

    const std::string& GetFragmentPath() const { return m_fragmentPath; }
    GLuint GetProgramId() const { return m_program.Get(); }
    // The last compile or link status read back (GL_TRUE when all went well).
    int GetStatus() const { return m_status; }
    const std::string& GetInfoLog() const { return m_infoLog; }

    void Use() const;
    // Uniforms by name; a name the program does not have is ignored (GL's -1).
    // GL 3.3 sets uniforms on the program in use, so the setters make it current.
    GLint UniformLocation(const char* name) const;
    void SetMat4(const char* name, const glm::mat4& value) const;
    void SetVec3(const char* name, float x, float y, float z) const;
    void SetInt(const char* name, int value) const;

private:
    friend void CompileShaderProgram(ResShader& shader, const std::string& vertexSource,
                                     const std::string& fragmentSource);

    std::string m_fragmentPath;
    GlProgram m_program;
    GlShader m_vertexShader;
    GlShader m_fragmentShader;
    int m_status = 0;
    std::string m_infoLog;  // at most 512 chars, as GL handed it
    // Uniform locations looked up so far: the renderer sets the same few names
    // for every sprite, and GL's own lookup is a string search.
    mutable std::vector<std::pair<std::string, GLint>> m_locations;
};

// Reads a whole source file (an engine path); false when it cannot be read.
bool ReadShaderSource(const std::string& path, std::string& text);
// Compiles one stage into shader: GL_TRUE when it compiled, else GL's log (at
// most 512 chars) is in infoLog.
GLint CompileShaderStage(GlShader& shader, GLenum stage, const std::string& source, std::string& infoLog);
// Links both stages into a new program: the link status, GL's log on failure.
GLint LinkShaderProgram(GlProgram& program, const GlShader& vertex, const GlShader& fragment, std::string& infoLog);

// Reads both source files (a missing file gives an empty text and logs
// "ERROR: Failed to load shader files (File: GraphicsLoader, Function: loadShader)")
// and compiles them into the shader.
void loadShader(ResShader& shader, const std::string& vertexPath, const std::string& fragmentPath);

// Compiles both stages and links them; each failure prints its message and log.
void CompileShaderProgram(ResShader& shader, const std::string& vertexSource, const std::string& fragmentSource);

}  // namespace ENGINE
