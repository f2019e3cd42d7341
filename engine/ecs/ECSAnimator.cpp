#include "engine/ecs/ECSAnimator.h"

#include "engine/scene/Json.h"

#include <algorithm>
#include <climits>

namespace ENGINE {

namespace {
// The component's member in an entity object.
constexpr const char* kKey = ComponentKey(ComponentType::ANIMATION);

enum TexCoord { U0, V0, U1, V1, U2, V2, U3, V3 };

// An absurd grid (a script's, or one typed in the editor) saturates instead of
// wrapping to a negative or small count.
int Product(int a, int b)
{
    const long long product = static_cast<long long>(a) * b;
    return static_cast<int>(std::clamp<long long>(product, INT_MIN, INT_MAX));
}
}  // namespace

const Json::FieldTable<ECSAnimator, 8> ECSAnimator::kFields = {{
    {"ANIMATIONLOOP", &ECSAnimator::m_loop},
    {"FRAMES_WIDTH", &ECSAnimator::m_framesAcross},
    {"FRAMES_HEIGHT", &ECSAnimator::m_framesDown},
    {"ANIMATOR_TIMER", &ECSAnimator::m_frameTime},
    {"TEXTURE_OFFSET_X", &ECSAnimator::m_columnStep},
    {"TEXTURE_OFFSET_Y", &ECSAnimator::m_rowStep},
    {"FRAMES_TOTAL", &ECSAnimator::m_totalFrames},
    {"FRAMES_MISSING", &ECSAnimator::m_missingFrames},
}};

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

void ECSAnimator::_EntityReset()
{
    SetWidth(1);
    SetHeight(1);
    m_frameTime = 0.0f;
    m_timer = 0.0f;
    m_missingFrames = 0;
    SetLoop(false);  // rewinds: frame counter 0, texture coordinates of the whole texture
}

void ECSAnimator::_Serialize(JsonWriter& writer) const
{
    writer.Key(kKey).StartObject().Fields(*this, kFields).EndObject();
}

// The values go straight into the fields: nothing is recomputed or rewound.
void ECSAnimator::_Read(const Json::Value* entityObject, bool)
{
    Json::ReadFields(ComponentObject(entityObject, kKey), *this, kFields);
}

}  // namespace ENGINE
