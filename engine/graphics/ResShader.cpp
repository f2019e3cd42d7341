/*
 * Turns GLSL source text into a linked GL program held by a ResShader, and sets that program's
 * uniforms. loadShader reads both files and passes their texts to CompileShaderProgram, which
 * compiles the vertex stage, then the fragment stage, then links. The three steps share the
 * shader's one status and one log, so a later step can replace what an earlier one left.
 * CompileShaderStage and LinkShaderProgram print nothing and know no ResShader; the printing is
 * done by their callers here.
 */
#include "engine/graphics/ResShader.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/EngineLog.h"
#include "engine/scene/Json.h"
#include "platform/Files.h"

namespace ENGINE {

namespace {

constexpr GLsizei kInfoLogSize = 512;

// Compiles one stage; on failure prints what failed and GL's log.
void CompileStage(GlShader& shader, GLenum stage, const std::string& source, const char* failure, int& status,
                  std::string& infoLog)
{
    status = CompileShaderStage(shader, stage, source, infoLog);
    if (status != GL_TRUE) StdoutLine(std::string(failure) + infoLog);
}

}  // namespace

ResShader::ResShader(const std::string& name, const std::string& vertexPath, const std::string& fragmentPath)
    : Resource("ResShader", name, vertexPath), m_fragmentPath(fragmentPath)
{
}

ResShader::~ResShader() = default;

void ResShader::_Serialize(JsonWriter& writer) const
{
    writer.Key("VERTEX_PATH").String(m_path);
    writer.Key("FRAGMENT_PATH").String(m_fragmentPath);
}

void ResShader::Use() const { glUseProgram(m_program.Get()); }

GLint ResShader::UniformLocation(const char* name) const
{
    // A linear search that compares in place, so a name already known costs no string allocation.
    for (const auto& [known, location] : m_locations)
        if (known == name) return location;
    // A result of -1 is cached like any other, so a name the program lacks asks GL once, until the
    // next compile empties the list.
    const GLint location = m_program ? glGetUniformLocation(m_program.Get(), name) : -1;
    m_locations.emplace_back(name, location);
    return location;
}

void ResShader::SetMat4(const char* name, const glm::mat4& value) const
{
    Use();
    // GL_FALSE means no transpose: glm stores matrices by column, as GL expects.
    glUniformMatrix4fv(UniformLocation(name), 1, GL_FALSE, glm::value_ptr(value));
}

void ResShader::SetVec3(const char* name, float x, float y, float z) const
{
    Use();
    glUniform3f(UniformLocation(name), x, y, z);
}

void ResShader::SetInt(const char* name, int value) const
{
    Use();
    glUniform1i(UniformLocation(name), value);
}

bool ReadShaderSource(const std::string& path, std::string& text)
{
    // Not through a stream: a folder in place of the file makes its read throw.
    return platform::ReadTextFile(path, text);
}

GLint CompileShaderStage(GlShader& shader, GLenum stage, const std::string& source, std::string& infoLog)
{
    shader.Reset(glCreateShader(stage));
    const char* text = source.c_str();
    // With null lengths GL reads up to the first zero character. It copies the text, so source
    // need not outlive the call.
    glShaderSource(shader.Get(), 1, &text, nullptr);
    glCompileShader(shader.Get());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.Get(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // GL writes at most 511 characters and a terminator; the zero fill leaves an empty string
        // if it writes nothing.
        char log[kInfoLogSize] = {};
        glGetShaderInfoLog(shader.Get(), kInfoLogSize, nullptr, log);
        infoLog = log;
    }
    return ok;
}

GLint LinkShaderProgram(GlProgram& program, const GlShader& vertex, const GlShader& fragment, std::string& infoLog)
{
    program.Reset(glCreateProgram());
    glAttachShader(program.Get(), vertex.Get());
    glAttachShader(program.Get(), fragment.Get());
    glLinkProgram(program.Get());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.Get(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[kInfoLogSize] = {};
        glGetProgramInfoLog(program.Get(), kInfoLogSize, nullptr, log);
        infoLog = log;
    }
    return ok;
}

void loadShader(ResShader& shader, const std::string& vertexPath, const std::string& fragmentPath)
{
    std::string vertexSource;
    std::string fragmentSource;
    // Both reads run before the test, so one message covers either file or both.
    const bool vertexRead = ReadShaderSource(vertexPath, vertexSource);
    const bool fragmentRead = ReadShaderSource(fragmentPath, fragmentSource);
    if (!vertexRead || !fragmentRead)
        ConsoleLog("ERROR: Failed to load shader files (File: GraphicsLoader, Function: loadShader)");
    CompileShaderProgram(shader, vertexSource, fragmentSource);
}

void CompileShaderProgram(ResShader& shader, const std::string& vertexSource, const std::string& fragmentSource)
{
    // Locations belong to one linked program and may differ after a relink, so cached ones must
    // go.
    shader.m_locations.clear();
    CompileStage(shader.m_vertexShader, GL_VERTEX_SHADER, vertexSource, "Shader::createVertexShader() function failed",
                 shader.m_status, shader.m_infoLog);
    CompileStage(shader.m_fragmentShader, GL_FRAGMENT_SHADER, fragmentSource,
                 "Shader::createFragmentShader() function failed", shader.m_status, shader.m_infoLog);

    // Linking runs even after a failed stage, and then fails too: vertex 0, fragment 1, link 0
    // ends with status 0, although the fragment's success had overwritten the vertex failure.
    shader.m_status =
        LinkShaderProgram(shader.m_program, shader.m_vertexShader, shader.m_fragmentShader, shader.m_infoLog);
    if (shader.m_status != GL_TRUE) StdoutLine("Shader::shaderLinking() function failed" + shader.m_infoLog);
}

}  // namespace ENGINE
