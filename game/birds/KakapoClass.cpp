/*
 * Runs a timed shield. Special starts the timer and puts the shield and its leaves on the bird;
 * UpdateOwnTimers then moves them along each step, and parks them once the timer has gone below
 * zero. m_shieldActive holds the running state, and m_shielded is a copy refreshed at the end of
 * each timer update, so it follows Special by one update.
 */
#include "game/birds/KakapoClass.h"

#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "game/birds/CharacterData.h"
#include "game/common/EntityEdits.h"

namespace GAME {

namespace {

constexpr float kStep = ENGINE::EngineTime::kFixedStep;
constexpr std::array<const char*, 3> kParticlePrefabs = {"Kakapo_Particle2", "Kakapo_Particle1", "Kakapo_Particle2"};
// The leaves around the shield, from the Kakapo's position.
const std::array<ENGINE::Vector2D, 3> kParticleOffsets{{{0.3f, 0.2f, 0.0f}, {-0.4f, 0.0f, 0.0f}, {-0.1f, -0.4f, 0.0f}}};
// The spare leaves wait here, and the spare shield this far below the Kakapo.
const ENGINE::Vector2D kParticlePark{15.0f, 15.0f, 15.0f};
// Added to Y, because a smaller Y is higher up.
constexpr float kShieldParkDrop = 100.0f;
constexpr float kTurnDegrees = 1.0f;
constexpr float kFullTurn = 360.0f;

}  // namespace

KakapoClass::KakapoClass() : BirdClass(CT_KAKAPO)
{
    for (size_t i = 0; i < m_particles.size(); ++i) m_particles[i] = CreateOwnEntity(kParticlePrefabs[i]);
    m_shield = CreateOwnEntity("KakapoShieldPrefab");
    ParkShield(Position());
}

void KakapoClass::Special()
{
    // A special during a running shield is ignored: it neither refills the timer nor restarts the
    // animation.
    if (m_shieldActive) return;
    m_animation.m_special = true;
    m_shieldActive = true;
    m_shieldTimer = m_shieldTime;
    PlaceShield(Position());
    RestartAnimation(m_shield);
}

void KakapoClass::UpdateOwnTimers()
{
    if (m_shieldActive) {
        const std::optional<ENGINE::Vector2D> at = Position();
        if (m_shieldTimer >= 0.0f) {
            m_shieldTimer -= kStep;
            PlaceShield(at);
            for (ENGINE::Entity* particle : m_particles) {
                ENGINE::ECSTransform* transform = particle ? particle->GetTransform() : nullptr;
                if (!transform) continue;
                float turn = transform->GetRotZ() + kTurnDegrees;
                // Keeps the angle bounded: 360 is still kept, 361 becomes 0.
                if (turn > kFullTurn) turn = 0.0f;
                transform->SetRotZ(turn);
            }
        } else {
            // Reached one step after the timer went negative, so the shield is parked in a step
            // that no longer moves it.
            m_shieldActive = false;
            ParkShield(at);
        }
    }
    m_shielded = m_shieldActive;
}

// Both follow the Kakapo; a Kakapo without a position leaves them where they are.
void KakapoClass::PlaceShield(const std::optional<ENGINE::Vector2D>& at)
{
    if (!at) return;
    PlaceAt(m_shield, at->X, at->Y, at->Z);
    for (size_t i = 0; i < m_particles.size(); ++i)
        PlaceAt(m_particles[i], at->X + kParticleOffsets[i].X, at->Y + kParticleOffsets[i].Y, at->Z);
}

void KakapoClass::ParkShield(const std::optional<ENGINE::Vector2D>& at)
{
    // The shield's parking place is relative to the bird and needs a position; the leaves go to a
    // fixed point and are parked even without one.
    if (at) PlaceAt(m_shield, at->X, at->Y + kShieldParkDrop, at->Z);
    for (ENGINE::Entity* particle : m_particles) PlaceAt(particle, kParticlePark.X, kParticlePark.Y, kParticlePark.Z);
}

}  // namespace GAME
