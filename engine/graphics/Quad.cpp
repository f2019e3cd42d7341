/*
 * Uploads a quad's corners, texture coordinates and indices into GL buffers and records their
 * layout in one vertex array, so binding that array is enough to restore the setup.
 */
#include "engine/graphics/Quad.h"

namespace ENGINE {

QuadBuffers::QuadBuffers(const float (&vertices)[24], const float (&texCoords)[8])
    : vertexArray(GenName(glGenVertexArrays)),
      vertexBuffer(GenName(glGenBuffers)),
      texCoordBuffer(GenName(glGenBuffers)),
      indexBuffer(GenName(glGenBuffers))
{
    glBindVertexArray(vertexArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
    // Each of the four corners has six floats: attribute 0 reads the first three, attribute 1 the
    // three from byte 12.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(1);
    glBindBuffer(GL_ARRAY_BUFFER, texCoordBuffer.Get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(texCoords), texCoords, GL_DYNAMIC_DRAW);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glEnableVertexAttribArray(2);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(kQuadIndices), kQuadIndices, GL_STATIC_DRAW);
    // The attributes already remember their buffers, so this unbinding is harmless; the index
    // buffer must stay bound until the vertex array is released.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

}  // namespace ENGINE
