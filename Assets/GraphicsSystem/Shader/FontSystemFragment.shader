#version 330 core
// FONTSYSTEM, fragment stage: glyph bitmaps are single-channel coverage; the
// text colour is painted with that coverage as its alpha.
in vec2 vTexCoord;

uniform sampler2D glyphTexture;
uniform vec3 aColor;

out vec4 FragColor;

void main()
{
    FragColor = vec4(aColor, texture(glyphTexture, vTexCoord).r);
}
