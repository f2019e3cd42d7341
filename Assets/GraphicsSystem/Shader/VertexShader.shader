#version 330 core
// ANIMATION, vertex stage: the unit quad of a sprite or collider outline, placed
// by its model matrix and seen through the camera. The texture coordinates come
// per draw (an animator's current cell, or the whole texture).
layout (location = 0) in vec3 aPosition;
layout (location = 1) in vec3 aVertexColour;
layout (location = 2) in vec2 aTexCoord;

uniform mat4 vs_ViewProjection;
uniform mat4 transform;

out vec3 vColour;
out vec2 vTexCoord;

void main()
{
    gl_Position = vs_ViewProjection * transform * vec4(aPosition, 1.0);
    vColour = aVertexColour;
    vTexCoord = aTexCoord;
}
