#include "game/birds/HoihoClass.h"

#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/Entity.h"
#include "game/birds/CharacterData.h"
#include "game/common/EntityEdits.h"

namespace GAME {

namespace {
constexpr float kAreaTime = 1.0f;
const ENGINE::Vector2D kAreaStart{15.0f, 15.0f, 15.0f};
}  // namespace

HoihoClass::HoihoClass() : BirdClass(CT_HOIHO)
{
    m_area = CreateOwnEntity("Hoiho_AOE");
    PlaceAt(m_area, kAreaStart.X, kAreaStart.Y, kAreaStart.Z);
    if (!m_area) return;
    if (ENGINE::ECSRigidBody* body = m_area->GetRigidBody()) body->SetDynamic(true);
    // A dynamic body that is not penetratable shoves whoever it touches; prefab
    // files cannot say penetratable, so the area is made so here.
    MakePenetratableCircle(m_area);
    if (ENGINE::ECSGraphics* graphics = m_area->GetGraphics()) graphics->SetRGB(1.0f, 1.0f, 1.0f);
}

// The effect flag stays on from the first special: the area is harmless
// while parked.
void HoihoClass::Special()
{
    const std::optional<ENGINE::Vector2D> at = Position();
    if (m_area && m_area->GetTransform() && at) {
        PlaceAt(m_area, at->X, at->Y, at->Z);
        m_areaTimer = kAreaTime;
    }
    RestartAnimation(m_area);
    m_specialEffectOn = true;
}

void HoihoClass::UpdateOwnTimers()
{
    if (m_areaTimer > 0.0f)
        m_areaTimer -= ENGINE::EngineTime::kFixedStep;
    else
        PlaceAt(m_area, kOwnEntityPark.X, kOwnEntityPark.Y, kOwnEntityPark.Z);
}

}  // namespace GAME
