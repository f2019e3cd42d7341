#version 330 core
// ANIMATION, vertex stage: the unit quad of a sprite or collider outline, placed
// by its model matrix and seen through the camera. The texture coordinates come
// per draw (an animator's current cell, or the whole texture).
//
// The renderer also builds this file with BATCHED defined: then one draw holds
// many sprites of one texture and tint, four vertices each (a sprite's first
// vertex number a multiple of 4), and each vertex brings its sprite's model
// matrix, a uniform otherwise, and its texture coordinate.
// The corner (vertex number modulo 4) gives the quad's position, as the
// renderer's quad buffer holds it. A sprite's matrix turns about z and
// scales z to 0, so only the x and y rows of columns 0, 1 and 3 travel; the
// rest is 0 (and 1 for w) as in the full matrix. Both forms compute the same
// values in the same order, so they give the same pixels.
uniform mat4 vs_ViewProjection;
out vec2 vTexCoord;

#ifdef BATCHED
layout (location = 3) in vec4 aTransformXY01;      // columns 0 and 1, x and y
layout (location = 4) in vec4 aTransformXY3TexUV;  // column 3, x and y; texture u, v

void main()
{
    mat4 model = mat4(vec4(aTransformXY01.xy, 0.0, 0.0), vec4(aTransformXY01.zw, 0.0, 0.0),
                      vec4(0.0), vec4(aTransformXY3TexUV.xy, 0.0, 1.0));
    // Corners 0 to 3: (0.5, 0.5), (0.5, -0.5), (-0.5, -0.5), (-0.5, 0.5), at z 0.1.
    int corner = gl_VertexID & 3;
    vec3 position = vec3(corner < 2 ? 0.5 : -0.5, (corner == 0 || corner == 3) ? 0.5 : -0.5, 0.1);
    gl_Position = vs_ViewProjection * (model * vec4(position, 1.0));
    vTexCoord = aTransformXY3TexUV.zw;
}
#else
layout (location = 0) in vec3 aPosition;
layout (location = 1) in vec3 aVertexColour;
layout (location = 2) in vec2 aTexCoord;
uniform mat4 transform;
out vec3 vColour;

void main()
{
    gl_Position = vs_ViewProjection * (transform * vec4(aPosition, 1.0));
    vTexCoord = aTexCoord;
    vColour = aVertexColour;
}
#endif
