#version 330 core
// BASICSHADER, fragment stage: the quad's vertex colours under the sprite tint,
// no texture.
in vec3 vColour;

uniform vec3 aColor;

out vec4 FragColor;

void main()
{
    FragColor = vec4(vColour * aColor, 1.0);
}
