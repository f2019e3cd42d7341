/*
 * Raises the special animation flag and then asks the spawn callback for six hats, which all start
 * at the Dodo's position and differ only in horizontal speed.
 */
#include "game/birds/DodoClass.h"

#include "game/birds/CharacterData.h"

namespace GAME {

namespace {
constexpr float kFakeHatLifetime = 5.0f;
// A symmetric fan, thrown upwards.
const ENGINE::Vector2D kFakeHatThrows[] = {{8.0f, -5.0f, 0.0f},  {5.0f, -5.0f, 0.0f},  {2.0f, -5.0f, 0.0f},
                                           {-2.0f, -5.0f, 0.0f}, {-5.0f, -5.0f, 0.0f}, {-8.0f, -5.0f, 0.0f}};
}  // namespace

DodoClass::DodoClass() : BirdClass(CT_DODO) {}

void DodoClass::Special()
{
    m_animation.m_special = true;
    const std::optional<ENGINE::Vector2D> at = Position();
    // The animation plays even when no hat can be thrown.
    if (!at || !m_spawns.fakeHat) return;
    for (const ENGINE::Vector2D& throwVelocity : kFakeHatThrows) m_spawns.fakeHat(*at, throwVelocity, kFakeHatLifetime);
}

}  // namespace GAME
