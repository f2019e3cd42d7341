#include "engine/graphics/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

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
#include "platform/Paths.h"

namespace ENGINE {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kDrawStep = 0.016666f;  // animator time per draw while playing

// The unit quad in model space (y down): position, then a colour per vertex.
constexpr float kQuadVertices[] = {
    0.5f,  0.5f,  0.1f, 1.0f, 0.0f, 0.0f,  //
    0.5f,  -0.5f, 0.1f, 0.0f, 1.0f, 0.0f,  //
    -0.5f, -0.5f, 0.1f, 0.0f, 0.0f, 1.0f,  //
    -0.5f, 0.5f,  0.1f, 1.0f, 1.0f, 1.0f,  //
};
// The whole texture, one (u, v) per vertex: v = 0 is the image's upper edge.
constexpr float kDefaultTexCoords[8] = {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
constexpr GLuint kQuadIndices[] = {0, 1, 3, 1, 2, 3};

constexpr const char* kAnimationProgram = "ANIMATION";
constexpr const char* kFontProgram = "FONTSYSTEM";

// The program of that name for one use: the reference the fetch takes is
// dropped at once (the registry keeps the program alive).
ResShader* PeekShader(const char* name)
{
    ResourceManager* resources = ResourceManager::GetInstance();
    ResShader* shader = resources->_GetShader(name);
    if (shader) resources->_Release(shader);
    return shader;
}

void SetViewProjection(const char* programName, const OrthographicCamera* camera)
{
    if (!camera) return;  // another camera number: whatever was set before
    if (ResShader* program = PeekShader(programName)) program->SetMat4("vs_ViewProjection", camera->GetViewProjection());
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

bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(platform::ToOsPath(path), std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// The source with "#define BATCHED" right after its #version line.
std::string WithBatchedDefine(const std::string& source)
{
    const std::size_t lineEnd = source.find('\n');
    if (source.rfind("#version", 0) != 0 || lineEnd == std::string::npos) return "#define BATCHED 1\n" + source;
    return source.substr(0, lineEnd + 1) + "#define BATCHED 1\n" + source.substr(lineEnd + 1);
}

bool CompileStage(GlShader& shader, GLenum stage, const std::string& source)
{
    shader.Reset(glCreateShader(stage));
    const char* text = source.c_str();
    glShaderSource(shader.Get(), 1, &text, nullptr);
    glCompileShader(shader.Get());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.Get(), GL_COMPILE_STATUS, &ok);
    return ok == GL_TRUE;
}

}  // namespace

Renderer::Renderer(ResShader* program)
    : m_program(program), m_heldProgram(program), m_text(std::make_unique<TextRenderer>())
{
    m_vertexArray.Reset(GenVertexArray());
    m_vertexBuffer.Reset(GenBuffer());
    m_texCoordBuffer.Reset(GenBuffer());
    m_indexBuffer.Reset(GenBuffer());

    glBindVertexArray(m_vertexArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer.Get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(kQuadVertices), kQuadVertices, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(1);
    glBindBuffer(GL_ARRAY_BUFFER, m_texCoordBuffer.Get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(kDefaultTexCoords), kDefaultTexCoords, GL_DYNAMIC_DRAW);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glEnableVertexAttribArray(2);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(kQuadIndices), kQuadIndices, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

Renderer::~Renderer() { ResourceManager::GetInstance()->_Release(m_heldProgram); }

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
        const int shown = animator.GetTotalFrames() - animator.GetMissingFrames();
        if (animator.GetFrameCounter() >= shown && animator.GetLoop()) animator.Rewind();
        if (animator.GetFrameCounter() < shown) {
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
    animator.SetTimer(animator.GetTimer() + kDrawStep);
}

glm::mat4 Renderer::SpriteModel(const Entity& entity) const
{
    const ECSTransform* transform = entity.GetTransform();
    const ECSGraphics* graphics = entity.GetGraphics();
    if (!transform) return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, 0.0f));
    const float sx = graphics && graphics->GetFlipX() ? -transform->GetScaleX() : transform->GetScaleX();
    const float sy = graphics && graphics->GetFlipY() ? -transform->GetScaleY() : transform->GetScaleY();
    glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(transform->GetPosX(), transform->GetPosY(), 0.0f));
    model = glm::rotate(model, transform->GetRotZ() * kDegreesToRadians, glm::vec3(0.0f, 0.0f, 1.0f));
    return glm::scale(model, glm::vec3(sx, sy, 0.0f));
}

const float* Renderer::SpriteTexCoords(Entity& entity)
{
    ECSAnimator* animator = entity.GetAnimator();
    if (!animator) return kDefaultTexCoords;
    StepAnimator(*animator, m_playState);
    return animator->GetTexCoords().data();
}

GLuint Renderer::TextureByName(const std::string& name)
{
    ResourceManager* resources = ResourceManager::GetInstance();
    ResTexture* texture = resources->_Get(name);
    if (!texture) return 0;
    const GLuint id = texture->GetTextureId();
    resources->_Release(texture);
    return id;
}

void Renderer::DrawQuad(const float* texCoords)
{
    glBindBuffer(GL_ARRAY_BUFFER, m_texCoordBuffer.Get());
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(kDefaultTexCoords), texCoords);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m_vertexArray.Get());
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
        if (const GLuint texture = TextureByName(graphics->GetTexName()); texture != 0)
            glBindTexture(GL_TEXTURE_2D, texture);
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
    const ResShader* animation = PeekShader(kAnimationProgram);
    if (!animation) return false;
    std::string vertexSource;
    std::string fragmentSource;
    if (!ReadText(animation->GetPath(), vertexSource) || !ReadText(animation->GetFragmentPath(), fragmentSource))
        return false;
    if (!CompileStage(m_batchVertexShader, GL_VERTEX_SHADER, WithBatchedDefine(vertexSource)) ||
        !CompileStage(m_batchFragmentShader, GL_FRAGMENT_SHADER, WithBatchedDefine(fragmentSource)))
        return false;
    GlProgram program(glCreateProgram());
    glAttachShader(program.Get(), m_batchVertexShader.Get());
    glAttachShader(program.Get(), m_batchFragmentShader.Get());
    glLinkProgram(program.Get());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.Get(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) return false;
    m_batchViewProjection = glGetUniformLocation(program.Get(), "vs_ViewProjection");
    m_batchCondition = glGetUniformLocation(program.Get(), "condition");
    m_batchProgram = std::move(program);

    // The quad of the per-sprite draw, plus the instance attributes.
    m_batchVertexArray.Reset(GenVertexArray());
    m_instanceBuffer.Reset(GenBuffer());
    glBindVertexArray(m_batchVertexArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer.Get());
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(1);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer.Get());
    const auto instanceAttribute = [](GLuint location, GLint size, std::size_t offset) {
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offset));
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    };
    for (GLuint column = 0; column < 4; ++column)
        instanceAttribute(3 + column, 4, offsetof(Instance, model) + column * 4 * sizeof(float));
    instanceAttribute(7, 3, offsetof(Instance, tint));
    instanceAttribute(8, 4, offsetof(Instance, texCoords));
    instanceAttribute(9, 4, offsetof(Instance, texCoords) + 4 * sizeof(float));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer.Get());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    return true;
}

void Renderer::FlushBatch()
{
    if (m_batch.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer.Get());
    const std::size_t bytes = m_batch.size() * sizeof(Instance);
    if (bytes > m_instanceCapacity) {
        m_instanceCapacity = std::max(bytes, 2 * m_instanceCapacity);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), m_batch.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr, GLsizei(m_batch.size()));
    ++m_drawCalls;
    m_batch.clear();
}

void Renderer::DrawSprites(Entity* entities, const std::vector<int>& order)
{
    const bool batched = m_batching && m_program && m_program == PeekShader(kAnimationProgram) &&
                         (m_batchProgram || (!m_batchProgramTried && BuildBatchProgram()));
    if (!batched) {
        for (const int id : order) {
            Entity& entity = entities[id];
            if (!entity.IsActive() || !entity.GetGraphics()) continue;
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            DrawSprite(entity);
        }
        return;
    }

    // The batch program sees what ANIMATION was given for this pass.
    const GLuint animation = m_program->GetProgramId();
    GLfloat viewProjection[16] = {};
    GLint condition = 0;
    glGetUniformfv(animation, m_program->UniformLocation("vs_ViewProjection"), viewProjection);
    if (const GLint location = m_program->UniformLocation("condition"); location >= 0)
        glGetUniformiv(animation, location, &condition);
    glUseProgram(m_batchProgram.Get());
    glUniformMatrix4fv(m_batchViewProjection, 1, GL_FALSE, viewProjection);
    glUniform1i(m_batchCondition, condition);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_batchVertexArray.Get());

    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    const Instance* last = nullptr;
    for (const int id : order) {
        Entity& entity = entities[id];
        const ECSGraphics* graphics = entity.GetGraphics();
        if (!entity.IsActive() || !graphics) continue;
        Instance instance;
        const glm::mat4 model = SpriteModel(entity);
        std::memcpy(instance.model, glm::value_ptr(model), sizeof(instance.model));
        const Vector2D tint = graphics->GetRGB();
        instance.tint[0] = tint.X;
        instance.tint[1] = tint.Y;
        instance.tint[2] = tint.Z;
        std::memcpy(instance.texCoords, SpriteTexCoords(entity), sizeof(instance.texCoords));
        // A name that is not registered keeps the texture bound before.
        const GLuint texture = TextureByName(graphics->GetTexName());
        if (texture != 0 && GLint(texture) != bound) {
            FlushBatch();
            glBindTexture(GL_TEXTURE_2D, texture);
            bound = GLint(texture);
        }
        m_batch.push_back(instance);
        last = &m_batch.back();
    }
    Instance lastInstance{};
    const bool any = last != nullptr;
    if (any) lastInstance = *last;
    FlushBatch();
    glBindVertexArray(0);

    // Leave ANIMATION as drawing the sprites one by one would: in use, with the
    // last sprite's model matrix and tint (the outlines draw with that tint).
    m_program->Use();
    if (any) {
        glUniformMatrix4fv(m_program->UniformLocation("transform"), 1, GL_FALSE, lastInstance.model);
        glUniform3f(m_program->UniformLocation("aColor"), lastInstance.tint[0], lastInstance.tint[1],
                    lastInstance.tint[2]);
    }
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

void DrawScene(Entity* entities, Renderer* renderer, int camera)
{
    if (!entities || !renderer) return;
    static thread_local std::vector<int> order;  // kept between frames: no allocation per frame
    order.clear();
    for (int id = 0; id < kMaxEntities; ++id)
        if (entities[id].IsActive() && entities[id].GetGraphics()) order.push_back(id);
    std::sort(order.begin(), order.end(), [entities](int a, int b) { return RenderOrderLess(entities, a, b); });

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
                                                   transform ? transform->GetPosY() : 0.0f, text->GetSize(),
                                                   colour.X, colour.Y, colour.Z);
        }
    }
}

}  // namespace ENGINE
