#include "game/birds/KiwiClass.h"

#include "game/birds/CharacterData.h"

namespace GAME {

namespace {
constexpr const char* kParticlePrefab = "KiwiParticlePrefab";
constexpr int kParticles = 9;
constexpr float kParticleSpeedX = 6.0f;
constexpr float kLifetime = 1.5f;
constexpr float kLifetimeStep = 0.01f;
constexpr float kSpreadStep = 0.2f;
}  // namespace

KiwiClass::KiwiClass() : BirdClass(CT_KIWI) {}

// The particles fly the way the Kiwi faces, each rising faster and living a
// little longer than the one before, spread alternately ahead and behind.
void KiwiClass::Special()
{
    m_animation.m_special = true;
    const std::optional<ENGINE::Vector2D> at = Position();
    if (!at || !m_spawns.timedEntity) return;
    const float vx = IsFlipped() ? -kParticleSpeedX : kParticleSpeedX;
    float spread = 0.0f;
    for (int i = 1; i <= kParticles; ++i) {
        const float side = i % 2 == 1 ? spread : -spread;
        const ENGINE::Vector2D position(at->X + side, at->Y + side, at->Z);
        const ENGINE::Vector2D velocity(vx, -float(i - 1), 0.0f);
        m_spawns.timedEntity(position, velocity, kLifetime + kLifetimeStep * float(i - 1), kParticlePrefab);
        if (i % 2 == 1) spread += kSpreadStep;
    }
}

}  // namespace GAME
