#include "engine/graphics/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>

#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSText.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ResShader.h"
#include "engine/graphics/ResTexture.h"
#include "engine/scene/ResourceManager.h"

namespace ENGINE {

namespace {

// The unit quad in model space (y down): position, then a colour per vertex.
constexpr float kQuadVertices[] = {
    0.5f,  0.5f,  0.1f, 1.0f, 0.0f, 0.0f,  //
    0.5f,  -0.5f, 0.1f, 0.0f, 1.0f, 0.0f,  //
    -0.5f, -0.5f, 0.1f, 0.0f, 0.0f, 1.0f,  //
    -0.5f, 0.5f,  0.1f, 1.0f, 1.0f, 1.0f,  //
};
// The whole texture, one (u, v) per vertex: v = 0 is the image's upper edge.
constexpr float kDefaultTexCoords[8] = {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

constexpr const char* kAnimationProgram = "ANIMATION";
constexpr const char* kFontProgram = "FONTSYSTEM";

ResourceHandle<ResShader> HoldShader(const char* name) { return ResourceManager::GetInstance()->HoldShader(name); }

void SetViewProjection(const char* programName, const OrthographicCamera* camera)
{
    if (!camera) return;  // another camera number: whatever was set before
    if (const ResourceHandle<ResShader> program = HoldShader(programName))
        program->SetMat4("vs_ViewProjection", camera->GetViewProjection());
}

void UseProgram(const ResShader* program)
{
    if (program)
        program->Use();
    else
        glUseProgram(0);
}

void SetProgramMat4(const ResShader* program, const char* name, const glm::mat4& value)
{
    if (program) program->SetMat4(name, value);
}

// The source with "#define BATCHED" right after its #version line.
std::string WithBatchedDefine(const std::string& source)
{
    const std::size_t lineEnd = source.find('\n');
    if (source.rfind("#version", 0) != 0 || lineEnd == std::string::npos) return "#define BATCHED 1\n" + source;
    return source.substr(0, lineEnd + 1) + "#define BATCHED 1\n" + source.substr(lineEnd + 1);
}

}  // namespace

Renderer::Renderer(ResourceHandle<ResShader> program)
    : m_program(program.Get()),
      m_heldProgram(std::move(program)),
      m_text(std::make_unique<TextRenderer>()),
      m_quad(kQuadVertices, kDefaultTexCoords)
{
}

Renderer::~Renderer() = default;

void Renderer::SetCameras(const OrthographicCamera* sceneView, const OrthographicCamera* game)
{
    m_sceneViewCamera = sceneView;
    m_gameCamera = game;
}

const OrthographicCamera* Renderer::GetCamera(int camera) const
{
    if (camera == kSceneViewCamera) return m_sceneViewCamera;
    if (camera == kGameCamera) return m_gameCamera;
    return nullptr;
}

void StepAnimator(ECSAnimator& animator, int playState)
{
    if (playState == 2) {
        animator.Rewind();
        return;
    }
    if (playState != 0) return;  // paused: the cell and the timer hold

    if (animator.GetTimer() > animator.GetTime()) {
        // The counter is the cell shown. A sheet's missing cells are blank: after
        // the last cell with a picture a loop goes back to the first cell, and an
        // animation that plays once keeps the last one, never showing a blank.
        const int lastCell = animator.GetTotalFrames() - animator.GetMissingFrames() - 1;
        if (animator.GetFrameCounter() >= lastCell) {
            if (animator.GetLoop()) {
                animator.Rewind();
                animator.SetTimer(0.0f);
            }
        } else {
            // U0 V0 U1 V1 U2 V2 U3 V3
            std::array<float, 8>& t = animator.GetTexCoords();
            const float column = animator.GetTextureOffsetX();
            const float row = animator.GetTextureOffsetY();
            if (column != 1.0f) {
                if (t[0] >= 1.0f) {  // past the last column: back to the first, next row
                    t[0] = t[2] = column;
                    t[4] = t[6] = 0.0f;
                    animator.SetRowFlag(true);
                } else {
                    t[0] += column;
                    t[2] += column;
                    t[4] += column;
                    t[6] += column;
                }
            }
            if (column != 1.0f && animator.GetRowFlag()) {
                if (t[1] >= 1.0f) {  // past the last row: back to the first
                    t[1] = t[7] = row;
                    t[3] = t[5] = 0.0f;
                } else {
                    t[1] += row;
                    t[3] += row;
                    t[5] += row;
                    t[7] += row;
                }
            }
            animator.SetRowFlag(false);
            animator.SetFrameCounter(animator.GetFrameCounter() + 1);
            animator.SetTimer(0.0f);
        }
    }
    // An animator advances by one fixed step per draw, not by measured time.
    animator.SetTimer(animator.GetTimer() + EngineTime::kFixedStep);
}

glm::mat4 Renderer::SpriteModel(const Entity& entity) const
{
    const ECSTransform* transform = entity.GetTransform();
    const ECSGraphics* graphics = entity.GetGraphics();
    if (!transform) return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, 0.0f));
    const float sx = graphics && graphics->GetFlipX() ? -transform->GetScaleX() : transform->GetScaleX();
    const float sy = graphics && graphics->GetFlipY() ? -transform->GetScaleY() : transform->GetScaleY();
    glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(transform->GetPosX(), transform->GetPosY(), 0.0f));
    // A turn by exactly 0 gives back the same matrix: most sprites skip the sine and cosine.
    if (const float degrees = transform->GetRotZ(); degrees != 0.0f)
        model = glm::rotate(model, degrees * kDegreesToRadians, glm::vec3(0.0f, 0.0f, 1.0f));
    return glm::scale(model, glm::vec3(sx, sy, 0.0f));
}

Renderer::SpriteRows Renderer::SpriteModelRows(const Entity& entity) const
{
    const ECSTransform* transform = entity.GetTransform();
    if (transform && transform->GetRotZ() == 0.0f) {
        // Unturned, the matrix is scale and translation alone; these are the
        // values SpriteModel's products give (up to the sign of a zero).
        const ECSGraphics* graphics = entity.GetGraphics();
        const float sx = graphics && graphics->GetFlipX() ? -transform->GetScaleX() : transform->GetScaleX();
        const float sy = graphics && graphics->GetFlipY() ? -transform->GetScaleY() : transform->GetScaleY();
        return {{sx, 0.0f, 0.0f, sy, transform->GetPosX(), transform->GetPosY()}};
    }
    const glm::mat4 model = SpriteModel(entity);
    return {{model[0][0], model[0][1], model[1][0], model[1][1], model[3][0], model[3][1]}};
}

const float* Renderer::SpriteTexCoords(const Entity& entity)
{
    const ECSAnimator* animator = entity.GetAnimator();
    return animator ? animator->GetTexCoords().data() : kDefaultTexCoords;
}

GLuint Renderer::TextureByName(const std::string& name)
{
    const ResourceHandle<ResTexture> texture = ResourceManager::GetInstance()->HoldTexture(name);
    return texture ? texture->GetTextureId() : 0;
}

GLuint Renderer::SpriteTexture(const ECSGraphics& graphics)
{
    ECSGraphics::TextureMemo& memo = graphics.GetTextureMemo();
    const unsigned generation = ResourceManager::Generation();
    if (memo.generation != generation) {
        memo.texture = TextureByName(graphics.GetTexName());
        memo.generation = generation;
    }
    return memo.texture;
}

void Renderer::DrawQuad(const float* texCoords)
{
    glBindBuffer(GL_ARRAY_BUFFER, m_quad.texCoordBuffer.Get());
    // New storage for every draw: rewriting the storage the previous draw still
    // reads would make the driver wait for it.
    glBufferData(GL_ARRAY_BUFFER, sizeof(kDefaultTexCoords), texCoords, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m_quad.vertexArray.Get());
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++m_drawCalls;
}

void Renderer::DrawSprite(Entity& entity)
{
    UseProgram(m_program);
    const glm::mat4 model = SpriteModel(entity);
    const float* texCoords = SpriteTexCoords(entity);
    const ECSGraphics* graphics = entity.GetGraphics();
    SetProgramMat4(m_program, "transform", model);
    if (m_program && graphics) {
        const Vector2D tint = graphics->GetRGB();
        m_program->SetVec3("aColor", tint.X, tint.Y, tint.Z);
    }
    glActiveTexture(GL_TEXTURE0);
    // A name that is not registered draws with the texture bound before.
    if (graphics)
        if (const GLuint texture = SpriteTexture(*graphics); texture != 0) glBindTexture(GL_TEXTURE_2D, texture);
    DrawQuad(texCoords);
}

void Renderer::DrawColliderDebug(Entity& entity)
{
    ECSCollider* collider = entity.GetCollider();
    if (!collider) return;
    UseProgram(m_program);
    const Vector2D centre = collider->GetGlobalPosition();
    glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(centre.X, centre.Y, 0.0f));
    const Collider* shape = collider->GetCollider();
    const ColliderType type = shape ? shape->GetType() : ColliderType::Point;
    if (type == ColliderType::OBB) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        collider->SetDebugTexName("BoundingBox");
        model = glm::rotate(model, collider->GetRotation() * kDegreesToRadians, glm::vec3(0.0f, 0.0f, 1.0f));
    } else if (type == ColliderType::Circle) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        collider->SetDebugTexName("BoundingCircle");
    } else if (type == ColliderType::AABB) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        collider->SetDebugTexName("BoundingBox");
    }
    model = glm::scale(model, glm::vec3(collider->GetWidth(), collider->GetHeight(), 0.0f));

    if (m_program) m_program->SetInt("condition", 0);
    SetProgramMat4(m_program, "transform", model);
    // "aColor" stays as the last sprite left it.
    glActiveTexture(GL_TEXTURE0);
    if (const GLuint texture = TextureByName(collider->GetDebugTexName()); texture != 0)
        glBindTexture(GL_TEXTURE_2D, texture);
    DrawQuad(kDefaultTexCoords);
}

bool Renderer::BuildBatchProgram()
{
    m_batchProgramTried = true;
    const ResourceHandle<ResShader> animation = HoldShader(kAnimationProgram);
    if (!animation) return false;
    std::string vertexSource;
    std::string fragmentSource;
    std::string log;
    if (!ReadShaderSource(animation->GetPath(), vertexSource) ||
        !ReadShaderSource(animation->GetFragmentPath(), fragmentSource))
        return false;
    GlProgram program;
    if (CompileShaderStage(m_batchVertexShader, GL_VERTEX_SHADER, WithBatchedDefine(vertexSource), log) != GL_TRUE ||
        CompileShaderStage(m_batchFragmentShader, GL_FRAGMENT_SHADER, WithBatchedDefine(fragmentSource), log) !=
            GL_TRUE ||
        LinkShaderProgram(program, m_batchVertexShader, m_batchFragmentShader, log) != GL_TRUE)
        return false;  // sprites go one by one then
    m_batchViewProjection = glGetUniformLocation(program.Get(), "vs_ViewProjection");
    m_batchTint = glGetUniformLocation(program.Get(), "aColor");
    m_batchProgram = std::move(program);

    m_batchVertexArray.Reset(GenName(glGenVertexArrays));
    m_batchVertexBuffer.Reset(GenName(glGenBuffers));
    m_batchIndexBuffer.Reset(GenName(glGenBuffers));
    glBindVertexArray(m_batchVertexArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, m_batchVertexBuffer.Get());
    const auto attribute = [](GLuint location, GLint size, std::size_t offset) {
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(offset));
        glEnableVertexAttribArray(location);
    };
    attribute(3, 4, offsetof(BatchVertex, rows));                      // columns 0 and 1
    attribute(4, 4, offsetof(BatchVertex, rows) + 4 * sizeof(float));  // column 3, then the texture coordinate
    // The quad's indices once for every sprite a pass can hold, each sprite four
    // vertices on; a batch starts its indices at its first sprite's vertex.
    std::vector<GLuint> indices;
    indices.reserve(std::size_t(kMaxEntities) * 6);
    for (GLuint sprite = 0; sprite < GLuint(kMaxEntities); ++sprite)
        for (const GLuint index : kQuadIndices) indices.push_back(sprite * 4 + index);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_batchIndexBuffer.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    return true;
}

void Renderer::DrawBatches()
{
    if (m_vertices.empty()) return;
    // One upload per pass into new storage: rewriting what an earlier pass of
    // this frame still reads would make the driver finish that pass first.
    glBindBuffer(GL_ARRAY_BUFFER, m_batchVertexBuffer.Get());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertices.size() * sizeof(BatchVertex)), m_vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    for (const Batch& batch : m_batches) {
        if (batch.texture != 0 && GLint(batch.texture) != bound) {
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            bound = GLint(batch.texture);
        }
        glUniform3f(m_batchTint, batch.tint.X, batch.tint.Y, batch.tint.Z);
        glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(batch.count * 6), GL_UNSIGNED_INT, nullptr,
                                 GLint(batch.first * 4));
        ++m_drawCalls;
    }
}

void Renderer::DrawSprites(Entity* entities, const std::vector<int>& order)
{
    // Batches draw the textured case only: "condition" 0, as the renderer sets it.
    GLint condition = 0;
    const bool animation = m_program && m_program == HoldShader(kAnimationProgram).Get();
    if (animation)
        if (const GLint location = m_program->UniformLocation("condition"); location >= 0)
            glGetUniformiv(m_program->GetProgramId(), location, &condition);
    const bool batched =
        m_batching && animation && condition == 0 && (m_batchProgram || (!m_batchProgramTried && BuildBatchProgram()));
    if (!batched) {
        for (const int id : order) {
            Entity& entity = entities[id];
            if (!entity.IsActive() || !entity.GetGraphics()) continue;
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            DrawSprite(entity);
        }
        return;
    }

    // The vertices and their batches first, with no GL call in between.
    m_vertices.clear();
    m_batches.clear();
    m_vertices.reserve(order.size() * 4);
    // The order jumps about the entity array and the pools: fetch the records a
    // few sprites ahead (the entity first, its components once it is in).
    constexpr std::size_t kEntityAhead = 16;
    constexpr std::size_t kRecordsAhead = 8;
    GLuint texture = 0;  // of the open batch; 0 keeps the one bound before
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k + kEntityAhead < order.size()) __builtin_prefetch(&entities[order[k + kEntityAhead]]);
        if (k + kRecordsAhead < order.size()) {
            const Entity& ahead = entities[order[k + kRecordsAhead]];
            __builtin_prefetch(ahead.GetTransform());
            __builtin_prefetch(ahead.GetGraphics());
            __builtin_prefetch(ahead.GetAnimator());
        }
        Entity& entity = entities[order[k]];
        const ECSGraphics* graphics = entity.GetGraphics();
        if (!entity.IsActive() || !graphics) continue;
        // A batch is one texture and one tint. A name that is not registered
        // keeps the texture bound before, so it joins the open batch.
        const GLuint own = SpriteTexture(*graphics);
        const Vector2D tint = graphics->GetRGB();
        const bool newTexture = own != 0 && own != texture;
        const bool newTint = m_batches.empty() || tint.X != m_batches.back().tint.X ||
                             tint.Y != m_batches.back().tint.Y || tint.Z != m_batches.back().tint.Z;
        if (newTexture) texture = own;
        if (newTexture || newTint) m_batches.push_back({m_vertices.size() / 4, 0, texture, tint});
        const SpriteRows rows = SpriteModelRows(entity);
        const float* texCoords = SpriteTexCoords(entity);
        for (int corner = 0; corner < 4; ++corner) {
            BatchVertex& vertex = m_vertices.emplace_back();
            std::memcpy(vertex.rows, rows.values, sizeof(vertex.rows));
            vertex.texCoord[0] = texCoords[corner * 2];
            vertex.texCoord[1] = texCoords[corner * 2 + 1];
        }
        ++m_batches.back().count;
    }
    if (m_vertices.empty()) return;

    // The batch program sees the camera ANIMATION was given for this pass.
    GLfloat viewProjection[16] = {};
    glGetUniformfv(m_program->GetProgramId(), m_program->UniformLocation("vs_ViewProjection"), viewProjection);
    glUseProgram(m_batchProgram.Get());
    glUniformMatrix4fv(m_batchViewProjection, 1, GL_FALSE, viewProjection);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_batchVertexArray.Get());
    DrawBatches();
    glBindVertexArray(0);

    // Leave ANIMATION as drawing the sprites one by one would: in use, with the
    // last sprite's model matrix and tint (the outlines draw with that tint).
    m_program->Use();
    const float* last = m_vertices.back().rows;
    glm::mat4 lastModel(1.0f);
    lastModel[0] = glm::vec4(last[0], last[1], 0.0f, 0.0f);
    lastModel[1] = glm::vec4(last[2], last[3], 0.0f, 0.0f);
    lastModel[2] = glm::vec4(0.0f);
    lastModel[3] = glm::vec4(last[4], last[5], 0.0f, 1.0f);
    const Vector2D lastTint = m_batches.back().tint;
    glUniformMatrix4fv(m_program->UniformLocation("transform"), 1, GL_FALSE, glm::value_ptr(lastModel));
    glUniform3f(m_program->UniformLocation("aColor"), lastTint.X, lastTint.Y, lastTint.Z);
}

bool RenderOrderLess(const Entity* entities, int a, int b)
{
    const Entity& first = entities[a];
    const Entity& second = entities[b];
    if (!first.IsActive() || !second.IsActive() || !first.GetGraphics() || !second.GetGraphics()) return false;
    const int layerA = first.GetGraphics()->GetLayerTypeNumber();
    const int layerB = second.GetGraphics()->GetLayerTypeNumber();
    if (layerA == layerB) return first.GetGraphics()->GetZIndex() < second.GetGraphics()->GetZIndex();
    return layerA < layerB;
}

namespace {

// Slots fit in 12 bits, below the z-index and the layer: sorting the keys
// orders by layer, then signed z-index, exactly as RenderOrderLess does (and
// breaks its ties by slot, which it leaves open). The slot, not the entity's id
// field: a script can write that, and the key indexes the array.
constexpr std::uint64_t kIdMask = 0xFFF;
static_assert(kMaxEntities <= int(kIdMask) + 1);

std::uint64_t SortKey(const Entity& entity, int slot)
{
    const ECSGraphics* graphics = entity.GetGraphics();
    const auto layer = std::uint64_t(graphics->GetLayerTypeNumber());
    const auto z = std::uint64_t(std::uint32_t(graphics->GetZIndex()) ^ 0x80000000u);  // signed order as unsigned
    return (layer << 44) | (z << 12) | std::uint64_t(slot);
}

}  // namespace

void PrepareSprites(Entity* entities, int playState, std::vector<int>& order)
{
    order.clear();
    if (!entities) return;
    // Kept between frames: no allocation per frame.
    static thread_local std::vector<std::uint64_t> keys;
    keys.clear();
    for (int id = 0; id < kMaxEntities; ++id)
        if (entities[id].IsActive() && entities[id].GetGraphics()) keys.push_back(SortKey(entities[id], id));
    std::sort(keys.begin(), keys.end());
    for (const std::uint64_t key : keys) order.push_back(int(key & kIdMask));
    for (const int id : order)
        if (ECSAnimator* animator = entities[id].GetAnimator()) StepAnimator(*animator, playState);
}

void DrawScene(Entity* entities, Renderer* renderer, int camera)
{
    if (!entities || !renderer) return;
    static thread_local std::vector<int> order;
    PrepareSprites(entities, renderer->GetPlayState(), order);
    DrawScene(entities, renderer, camera, order);
}

void DrawScene(Entity* entities, Renderer* renderer, int camera, const std::vector<int>& order)
{
    if (!entities || !renderer) return;
    SetViewProjection(kAnimationProgram, renderer->GetCamera(camera));
    renderer->DrawSprites(entities, order);

    for (int id = 0; id < kMaxEntities; ++id) {
        Entity& entity = entities[id];
        if (!entity.IsActive()) continue;
        if (camera == kSceneViewCamera && entity.GetCollider()) {
            SetViewProjection(kAnimationProgram, renderer->GetCamera(kSceneViewCamera));
            renderer->DrawColliderDebug(entity);
        }
        if (entity.GetText()) {
            SetViewProjection(kFontProgram, renderer->GetCamera(camera));
            const ECSText* text = entity.GetText();
            const ECSTransform* transform = entity.GetTransform();
            // Drawn as the file stores it: up to the first NUL (a fresh record's
            // text is one NUL, which would otherwise show the missing-glyph box).
            std::string input = text->GetInput();
            input.resize(std::strlen(input.c_str()));
            const Vector2D colour = text->GetColor();
            renderer->GetTextRenderer().RenderText(input, transform ? transform->GetPosX() : 0.0f,
                                                   transform ? transform->GetPosY() : 0.0f, text->GetSize(), colour.X,
                                                   colour.Y, colour.Z);
        }
    }
}

}  // namespace ENGINE
