/*
 * Runs a timed charge: Special starts it, UpdateOwnTimers counts it down and copies its state into
 * m_specialHitboxLive, and KeepsSheet reads it.
 */
#include "game/birds/TakaheClass.h"

#include "engine/core/EngineTime.h"

namespace GAME {

TakaheClass::TakaheClass() : BirdClass(CT_TAKAHE) {}

void TakaheClass::Special()
{
    // A special during the charge does not extend it.
    if (m_specialActive) return;
    m_specialTimer = m_specialTime;
    m_animation.m_special = true;
    m_specialActive = true;
}

void TakaheClass::UpdateOwnTimers()
{
    if (m_specialActive) {
        if (m_specialTimer >= 0.0f)
            m_specialTimer -= ENGINE::EngineTime::kFixedStep;
        else
            m_specialActive = false;
    }
    m_specialHitboxLive = m_specialActive;
}

bool TakaheClass::KeepsSheet(int animationId) const
{
    return animationId == ANIM_SPECIALATTACK && m_hasHat && m_specialActive;
}

}  // namespace GAME
