#version 330 core
// BASICSHADER, vertex stage: the editor's debugging view of the raw quads. The
// camera's view-projection is only ever given to ANIMATION, so this program
// places each quad by its model matrix alone, straight in clip space.
layout (location = 0) in vec3 aPosition;
layout (location = 1) in vec3 aVertexColour;
layout (location = 2) in vec2 aTexCoord;

uniform mat4 transform;

out vec3 vColour;

void main()
{
    gl_Position = transform * vec4(aPosition, 1.0);
    vColour = aVertexColour;
}
