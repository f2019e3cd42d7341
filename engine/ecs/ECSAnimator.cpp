#include "engine/ecs/ECSAnimator.h"

namespace ENGINE {

namespace {
enum TexCoord { U0, V0, U1, V1, U2, V2, U3, V3 };

// Wraps instead of overflowing when a script asks for an absurd grid.
int Product(int a, int b) { return static_cast<int>(static_cast<long long>(a) * b); }
}  // namespace

void ECSAnimator::SetLoop(bool loop)
{
    m_loop = loop;
    Rewind();
}

void ECSAnimator::SetWidth(int n)
{
    m_framesAcross = n;
    m_totalFrames = Product(n, m_framesDown);
    m_columnStep = 1.0f / static_cast<float>(n);
    m_texCoords[U0] = m_texCoords[U1] = m_columnStep;
}

void ECSAnimator::SetHeight(int n)
{
    m_framesDown = n;
    m_totalFrames = Product(m_framesAcross, n);
    m_rowStep = 1.0f / static_cast<float>(n);
    m_texCoords[V0] = m_texCoords[V3] = m_rowStep;
}

void ECSAnimator::Rewind()
{
    m_texCoords[U0] = m_texCoords[U1] = 1.0f / static_cast<float>(m_framesAcross);
    m_texCoords[V0] = m_texCoords[V3] = 1.0f / static_cast<float>(m_framesDown);
    m_texCoords[U2] = m_texCoords[U3] = m_texCoords[V1] = m_texCoords[V2] = 0.0f;
    m_frameCounter = 0;
}

void ECSAnimator::Reset()
{
    m_loop = false;
    m_framesAcross = 1;
    m_framesDown = 1;
    m_frameTime = 0.0f;
    m_columnStep = 1.0f;
    m_rowStep = 1.0f;
    m_frameCounter = 0;
    m_totalFrames = 1;
    m_texCoords = {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
}

void ECSAnimator::_Serialize(JsonWriter& writer) const
{
    writer.Key("ANIMATION").StartObject();
    writer.Key("ANIMATIONLOOP").Bool(m_loop);
    writer.Key("FRAMES_WIDTH").Int(m_framesAcross);
    writer.Key("FRAMES_HEIGHT").Int(m_framesDown);
    writer.Key("ANIMATOR_TIMER").Float(m_frameTime);
    writer.Key("TEXTURE_OFFSET_X").Float(m_columnStep);
    writer.Key("TEXTURE_OFFSET_Y").Float(m_rowStep);
    writer.Key("FRAMES_TOTAL").Int(m_totalFrames);
    writer.Key("FRAMES_MISSING").Int(m_missingFrames);
    writer.EndObject();
}

// The values go straight into the fields: nothing is recomputed or rewound.
void ECSAnimator::Read(const Json::Value* object)
{
    if (!object) return;
    Json::ReadBool(*object, "ANIMATIONLOOP", m_loop);
    Json::ReadInt(*object, "FRAMES_WIDTH", m_framesAcross);
    Json::ReadInt(*object, "FRAMES_HEIGHT", m_framesDown);
    Json::ReadFloat(*object, "ANIMATOR_TIMER", m_frameTime);
    Json::ReadFloat(*object, "TEXTURE_OFFSET_X", m_columnStep);
    Json::ReadFloat(*object, "TEXTURE_OFFSET_Y", m_rowStep);
    Json::ReadInt(*object, "FRAMES_TOTAL", m_totalFrames);
    Json::ReadInt(*object, "FRAMES_MISSING", m_missingFrames);
}

void ECSAnimator::_Deserialize(const Json::Value& document, int index)
{
    Read(ComponentObject(SceneEntityObject(document, index), "ANIMATION"));
}

void ECSAnimator::_PrefabDeserialize(const Json::Value& document)
{
    Read(ComponentObject(PrefabEntityObject(document), "ANIMATION"));
}

}  // namespace ENGINE
