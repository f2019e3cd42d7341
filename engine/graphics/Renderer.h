#pragma once
// The sprite renderer: every active entity with an ECSGraphics as one textured,
// tinted unit quad, ordered by layer and z-index, then (in the editor's scene
// view) every collider as a textured outline, then every text. Sprite-sheet
// animators advance while their sprite is drawn.
//
// Sprites drawn with the "ANIMATION" program go out in batches: a run of
// consecutive sprites that share a texture and a tint is one draw, each of its
// vertices carrying its sprite's model matrix and texture coordinate; a pass
// sends all its vertices in one upload. (Instanced drawing would send less,
// but Mesa's software pipeline runs each instance on its own and is slower.) The batch
// program is built from the same shader files and computes exactly what the
// per-sprite draw computes, so the pixels are the same; any other program
// (BASICSHADER) is drawn one sprite at a time.
#include <GL/glew.h>

#include <array>
#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

#include "engine/graphics/GlObjects.h"
#include "engine/graphics/Quad.h"
#include "engine/ecs/Vector2D.h"
#include "engine/graphics/TextRenderer.h"
#include "engine/scene/ResourceHandle.h"

namespace ENGINE {

class Entity;
class ECSAnimator;
class ECSGraphics;
class ResShader;
class OrthographicCamera;

// The two cameras DrawScene knows.
inline constexpr int kSceneViewCamera = 0;
inline constexpr int kGameCamera = 1;

class Renderer {
public:
    // Keeps program's reference for its life (an empty handle draws with no
    // program), makes the text renderer and the unit quad.
    explicit Renderer(ResourceHandle<ResShader> program);
    ~Renderer();

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The program for sprites and outlines, chosen every frame (no reference kept).
    void SetProgram(ResShader* program) { m_program = program; }
    ResShader* GetProgram() const { return m_program; }

    // The scene-view and game cameras whose view-projections DrawScene uses.
    void SetCameras(const OrthographicCamera* sceneView, const OrthographicCamera* game);
    // Camera 0 or 1, null for any other value.
    const OrthographicCamera* GetCamera(int camera) const;

    // The scene's play state (0 playing, 1 paused, 2 stopped): animators run
    // while playing, hold while paused and rewind while stopped.
    void SetPlayState(int playState) { m_playState = playState; }
    int GetPlayState() const { return m_playState; }

    // Batching of ANIMATION sprites (on by default); off draws one at a time.
    void SetBatching(bool batching) { m_batching = batching; }

    // One quad each, with the current program. A sprite shows its animator's
    // frame as it is: PrepareSprites steps the animators.
    void DrawSprite(Entity& entity);
    void DrawColliderDebug(Entity& entity);

    // The sorted sprites of one pass (ids into entities), "vs_ViewProjection"
    // of ANIMATION already set for the camera.
    void DrawSprites(Entity* entities, const std::vector<int>& order);

    TextRenderer& GetTextRenderer() { return *m_text; }

    // Draw calls since the last reset (sprites, outlines and glyphs).
    int GetDrawCalls() const { return m_drawCalls + m_text->GetDrawCalls(); }
    void ResetDrawCalls()
    {
        m_drawCalls = 0;
        m_text->ResetDrawCalls();
    }

private:
    // The x and y rows of a sprite model matrix's columns 0, 1 and 3: all of it
    // that is not fixed (a sprite turns about z and has no depth).
    struct SpriteRows {
        float values[6];
    };

    // One corner of a batched sprite: the matrix rows and the corner's texture
    // coordinate. The corner's place in the quad is its vertex number modulo 4;
    // the tint is the batch's.
    struct BatchVertex {
        float rows[6];  // SpriteRows
        float texCoord[2];
    };

    // A run of sprites drawn with one texture and one tint.
    struct Batch {
        std::size_t first;  // sprite
        std::size_t count;  // sprites
        GLuint texture;     // 0: the texture bound before
        Vector2D tint;
    };

    // Sprite's model matrix and texture coordinates: the part of drawing a
    // sprite that does not touch GL.
    glm::mat4 SpriteModel(const Entity& entity) const;
    SpriteRows SpriteModelRows(const Entity& entity) const;
    static const float* SpriteTexCoords(const Entity& entity);
    // The GL texture of that name, or 0 when it is not registered.
    static GLuint TextureByName(const std::string& name);
    // The GL texture a sprite's texture name stands for, looked up by name only
    // when the name or the registry changed since the last look.
    static GLuint SpriteTexture(const ECSGraphics& graphics);
    void DrawQuad(const float* texCoords);
    bool BuildBatchProgram();
    void DrawBatches();

    ResShader* m_program = nullptr;
    ResourceHandle<ResShader> m_heldProgram;  // the program given at construction
    std::unique_ptr<TextRenderer> m_text;
    QuadBuffers m_quad;

    const OrthographicCamera* m_sceneViewCamera = nullptr;
    const OrthographicCamera* m_gameCamera = nullptr;
    int m_playState = 0;
    bool m_batching = true;
    int m_drawCalls = 0;

    // The batching twin of ANIMATION and its buffers.
    GlProgram m_batchProgram;
    GlShader m_batchVertexShader;
    GlShader m_batchFragmentShader;
    bool m_batchProgramTried = false;
    GLint m_batchViewProjection = -1;
    GLint m_batchTint = -1;
    GlVertexArray m_batchVertexArray;
    GlBuffer m_batchVertexBuffer;
    GlBuffer m_batchIndexBuffer;
    std::vector<BatchVertex> m_vertices;
    std::vector<Batch> m_batches;
};

// Advances an animator by one draw in the given play state.
void StepAnimator(ECSAnimator& animator, int playState);

// True when entity a is drawn before entity b: both active with graphics, by
// layer number, then by z-index.
bool RenderOrderLess(const Entity* entities, int a, int b);

// The part of a draw pass that changes the scene and needs no GL: the active
// entities with graphics in drawing order, and each one's animator stepped
// once in the play state. Every draw pass starts with it, and a run without a
// window (the match tests) calls it in place of drawing.
void PrepareSprites(Entity* entities, int playState, std::vector<int>& order);

// One pass over the kMaxEntities entities for camera 0 (scene view) or 1 (game):
// PrepareSprites, the sprites in that order, then outlines (camera 0 only) and
// texts in id order.
void DrawScene(Entity* entities, Renderer* renderer, int camera);
// The same pass over sprites PrepareSprites has ordered and stepped already: a
// frame drawn in several passes prepares its sprites once.
void DrawScene(Entity* entities, Renderer* renderer, int camera, const std::vector<int>& order);

}  // namespace ENGINE
