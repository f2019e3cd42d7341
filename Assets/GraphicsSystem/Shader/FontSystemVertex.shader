#version 330 core
// FONTSYSTEM, vertex stage: one glyph quad, already laid out by the text
// renderer, placed by "transform" and seen through the camera.
layout (location = 0) in vec3 aPosition;
layout (location = 1) in vec3 aVertexColour;
layout (location = 2) in vec2 aTexCoord;

uniform mat4 vs_ViewProjection;
uniform mat4 transform;

out vec2 vTexCoord;

void main()
{
    gl_Position = vs_ViewProjection * (transform * vec4(aPosition, 1.0));
    vTexCoord = aTexCoord;
}
