/*
 * Runs the special as a timed fire that follows the bird. Special only raises flags;
 * UpdateOwnTimers, which has its turn earlier in an update, picks them up in the next one. From
 * then on it moves the fire, counts its time and, once it is out, parks it and restores the
 * walking speed.
 */
#include "game/birds/CassowaryClass.h"

#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "game/birds/CharacterData.h"
#include "game/common/EntityEdits.h"

namespace GAME {

namespace {
constexpr float kFireScale = 1.5f;
constexpr float kFireRise = 0.1f;
constexpr float kBurningSpeed = 6.0f;
constexpr float kWalkingSpeed = 4.5f;
constexpr float kJumpVelocity = -12.0f;
// Held while burning, so the seat's status reset leaves the burning speed alone.
constexpr float kBurningHold = 6.0f;
}  // namespace

CassowaryClass::CassowaryClass() : BirdClass(CT_CASSOWARY)
{
    m_fire = CreateOwnEntity("Fire");
    if (m_fire && m_fire->GetTransform()) m_fire->GetTransform()->SetScale(kFireScale, kFireScale, 0.0f);
}

void CassowaryClass::Special()
{
    if (m_fireActive) return;
    m_fireActive = true;
    m_specialEffectOn = true;
}

void CassowaryClass::UpdateOwnTimers()
{
    if (m_fireActive) {
        // 8.0 s at 1/60 s a step comes to about 480 updates.
        if (m_fireElapsed < m_fireTime) {
            m_fireElapsed += ENGINE::EngineTime::kFixedStep;
            if (const std::optional<ENGINE::Vector2D> at = Position()) PlaceAt(m_fire, at->X, at->Y - kFireRise, at->Z);
        } else {
            // The burning values below are still set this once; parking follows in the next
            // update, because m_fireParked is false by then.
            m_fireActive = false;
            m_specialEffectOn = false;
        }
        m_moveSpeed = kBurningSpeed;
        m_jumpVelocity = kJumpVelocity;
        m_effectHoldA = kBurningHold;
        m_fireParked = false;
    } else if (!m_fireParked) {
        // Cleared here so that the next fire counts from 0. A new bird's first update also comes
        // through here and parks the unused fire.
        m_fireElapsed = 0.0f;
        PlaceAt(m_fire, kOwnEntityPark.X, kOwnEntityPark.Y, kOwnEntityPark.Z);
        m_fireParked = true;
        m_moveSpeed = kWalkingSpeed;
    }
}

}  // namespace GAME
