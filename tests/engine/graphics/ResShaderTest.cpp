/*
 * Checks how shader programs are built from source, how failures are reported and when the GL
 * program is released. A ResShader gets a name and two paths; loadShader then fills it from those
 * files, while CompileShaderProgram takes the source text directly. Compile and link failures show
 * up on stdout and unreadable files in the shared EngineLog, so the tests capture the one and
 * clear the other before they look. GL calls need a current context, which is why each test begins
 * with GlTestWindow::Get().
 */
#include "engine/graphics/ResShader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/EngineLog.h"
#include "support/GlTestWindow.h"

using namespace ENGINE;
using ::testing::HasSubstr;
using testsupport::GlTestWindow;

namespace {

struct ShaderFiles {
    const char* vertex;
    const char* fragment;
    std::vector<const char*> uniforms;  // what the renderer sets on it
};

// List only uniforms that the shader code really uses: GL drops unused ones at link time and
// reports their location as -1, which would fail the test.
const ShaderFiles kPrograms[] = {
    {"Assets/GraphicsSystem/Shader/VertexShader.shader",
     "Assets/GraphicsSystem/Shader/FragmentShader.shader",
     {"vs_ViewProjection", "transform", "aColor", "condition"}},
    {"Assets/GraphicsSystem/Shader/FontSystemVertex.shader",
     "Assets/GraphicsSystem/Shader/FontSystemFragment.shader",
     {"vs_ViewProjection", "transform", "aColor"}},
    {"Assets/GraphicsSystem/Shader/BasicVertex.shader",
     "Assets/GraphicsSystem/Shader/BasicFragment.shader",
     {"transform", "aColor"}},
};

}  // namespace

TEST(ResShader, TheThreeProgramsCompileAndLinkWithTheRenderersUniformsAndAttributes)
{
    GlTestWindow::Get();
    for (const ShaderFiles& files : kPrograms) {
        EngineLog.clear();
        testing::internal::CaptureStdout();
        ResShader shader("X", files.vertex, files.fragment);
        loadShader(shader, files.vertex, files.fragment);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << files.vertex;
        EXPECT_TRUE(EngineLog.empty());
        EXPECT_EQ(shader.GetStatus(), GL_TRUE) << files.vertex;
        EXPECT_EQ(shader.GetPath(), files.vertex);
        EXPECT_EQ(shader.GetFragmentPath(), files.fragment);
        // The queries below need a real program, so a zero id ends the test here.
        ASSERT_NE(shader.GetProgramId(), 0u);
        for (const char* uniform : files.uniforms)
            EXPECT_GE(shader.UniformLocation(uniform), 0) << files.vertex << " " << uniform;
        // With the position in slot 0 everywhere, the same vertex setup fits all three programs.
        EXPECT_EQ(glGetAttribLocation(shader.GetProgramId(), "aPosition"), 0) << files.vertex;
    }
}

TEST(ResShader, BrokenSourcePrintsTheCompileFailureAndTheProgramIsKept)
{
    GlTestWindow::Get();
    ResShader shader("BROKEN", "v.shader", "f.shader");
    testing::internal::CaptureStdout();
    // Only the vertex source is invalid. The fragment source is sound, so the link failure follows
    // from the vertex stage alone.
    CompileShaderProgram(shader, "#version 330 core\nvoid main() { this is not glsl }\n",
                         "#version 330 core\nout vec4 c; void main() { c = vec4(1.0); }\n");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_THAT(out, HasSubstr("Shader::createVertexShader() function failed"));
    EXPECT_THAT(out, HasSubstr("Shader::shaderLinking() function failed"));
    EXPECT_FALSE(shader.GetInfoLog().empty());
    EXPECT_NE(shader.GetStatus(), GL_TRUE);
    EXPECT_NE(shader.GetProgramId(), 0u);
    // Using it goes on without a crash; GL reports the unlinked program as an error.
    shader.Use();
    shader.SetInt("condition", 0);
    // Takes the expected error out of GL, where it would otherwise wait and fail a later test that
    // checks for GL_NO_ERROR.
    GlTestWindow::TakeGlError();
}

// Only the vertex path is wrong. Loading logs the problem but still goes on to compile, so both
// the log line and the compile message must appear.
TEST(ResShader, MissingSourceFileLogsTheLoaderLineAndFailsToCompile)
{
    GlTestWindow::Get();
    EngineLog.clear();
    ResShader shader("MISSING", "Assets/GraphicsSystem/Shader/NoSuch.shader",
                     "Assets/GraphicsSystem/Shader/FragmentShader.shader");
    testing::internal::CaptureStdout();
    loadShader(shader, shader.GetPath(), shader.GetFragmentPath());
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Shader::createVertexShader() function failed"));
    ASSERT_FALSE(EngineLog.empty());
    EXPECT_EQ(EngineLog[0], "ERROR: Failed to load shader files (File: GraphicsLoader, Function: loadShader)");
}

// The id is copied out so it can be queried after the shader is gone. GL keeps a deleted program
// alive while it is current, so the test never calls Use().
TEST(ResShader, DestroyingTheShaderDeletesItsProgram)
{
    GlTestWindow::Get();
    GLuint program = 0;
    {
        ResShader shader("X", kPrograms[0].vertex, kPrograms[0].fragment);
        loadShader(shader, kPrograms[0].vertex, kPrograms[0].fragment);
        program = shader.GetProgramId();
        EXPECT_TRUE(glIsProgram(program));
    }
    EXPECT_FALSE(glIsProgram(program));
}
