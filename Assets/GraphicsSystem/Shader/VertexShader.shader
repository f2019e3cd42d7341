#version 330 core
// ANIMATION, vertex stage: the unit quad of a sprite or collider outline, placed
// by its model matrix and seen through the camera. The texture coordinates come
// per draw (an animator's current cell, or the whole texture).
//
// The renderer also builds this file with BATCHED defined: then one draw holds
// many sprites, one per instance, and each instance brings the model matrix,
// tint and four texture coordinates that are uniforms and per-draw data
// otherwise. Both forms compute the same values in the same order.
layout (location = 0) in vec3 aPosition;
layout (location = 1) in vec3 aVertexColour;
layout (location = 2) in vec2 aTexCoord;

uniform mat4 vs_ViewProjection;

#ifdef BATCHED
layout (location = 3) in mat4 iTransform;    // locations 3 to 6
layout (location = 7) in vec3 iColor;
layout (location = 8) in vec4 iTexCoords01;  // (u0, v0, u1, v1)
layout (location = 9) in vec4 iTexCoords23;  // (u2, v2, u3, v3)
flat out vec3 vTint;
#else
uniform mat4 transform;
#endif

out vec3 vColour;
out vec2 vTexCoord;

void main()
{
#ifdef BATCHED
    mat4 model = iTransform;
    vec4 pair = (gl_VertexID < 2) ? iTexCoords01 : iTexCoords23;
    vTexCoord = ((gl_VertexID & 1) == 0) ? pair.xy : pair.zw;
    vTint = iColor;
#else
    mat4 model = transform;
    vTexCoord = aTexCoord;
#endif
    gl_Position = vs_ViewProjection * (model * vec4(aPosition, 1.0));
    vColour = aVertexColour;
}
