#version 330 core
// ANIMATION, fragment stage: the texel tinted by the sprite colour. "condition"
// 0 (what the renderer sets) draws textured; any other value shows the quad's
// vertex colours instead, which helps when a texture is in doubt. Built with
// BATCHED, the tint is the instance's (see the vertex stage).
in vec3 vColour;
in vec2 vTexCoord;

#ifdef BATCHED
flat in vec3 vTint;
#define TINT vTint
#else
uniform vec3 aColor;
#define TINT aColor
#endif

uniform sampler2D spriteTexture;
uniform int condition;

out vec4 FragColor;

void main()
{
    vec4 texel = (condition == 0) ? texture(spriteTexture, vTexCoord) : vec4(vColour, 1.0);
    FragColor = texel * vec4(TINT, 1.0);
}
