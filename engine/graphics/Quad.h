#pragma once
// The unit quad both renderers draw, in its GL buffers: four vertices of a
// position (x, y, z) and a second attribute of three floats (locations 0 and
// 1), their texture coordinates in a buffer of their own (location 2, rewritten
// per draw), and the two triangles 0, 1, 3 and 1, 2, 3.
#include <GL/glew.h>

#include "engine/graphics/GlObjects.h"

namespace ENGINE {

inline constexpr GLuint kQuadIndices[6] = {0, 1, 3, 1, 2, 3};

struct QuadBuffers {
    QuadBuffers(const float (&vertices)[24], const float (&texCoords)[8]);

    GlVertexArray vertexArray;
    GlBuffer vertexBuffer;    // static
    GlBuffer texCoordBuffer;  // dynamic
    GlBuffer indexBuffer;     // static, attached to the vertex array
};

}  // namespace ENGINE
