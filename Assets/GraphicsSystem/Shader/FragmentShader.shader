#version 330 core
// ANIMATION, fragment stage: the texel tinted by the sprite colour. "condition"
// 0 (what the renderer sets) draws textured; any other value shows the quad's
// vertex colours instead, which helps when a texture is in doubt.
//
// Built with BATCHED (see the vertex stage), batches are drawn only while
// "condition" is 0: the textured case alone.
in vec2 vTexCoord;
uniform sampler2D spriteTexture;
uniform vec3 aColor;
out vec4 FragColor;

#ifdef BATCHED
void main()
{
    FragColor = texture(spriteTexture, vTexCoord) * vec4(aColor, 1.0);
}
#else
in vec3 vColour;
uniform int condition;

void main()
{
    vec4 texel = (condition == 0) ? texture(spriteTexture, vTexCoord) : vec4(vColour, 1.0);
    FragColor = texel * vec4(aColor, 1.0);
}
#endif
