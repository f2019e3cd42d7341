#pragma once
// The Kakapo: its special raises a shield with three circling leaves that
// makes it immune to attacks and effects for 3.0 s.
#include <array>

#include "game/birds/BirdClass.h"

namespace GAME {

class KakapoClass final : public BirdClass {
public:
    KakapoClass();
    void Special() override;

private:
    void UpdateOwnTimers() override;
    void PlaceShield(const std::optional<ENGINE::Vector2D>& at);
    void ParkShield(const std::optional<ENGINE::Vector2D>& at);

    ENGINE::Entity* m_shield = nullptr;
    std::array<ENGINE::Entity*, 3> m_particles{};
    bool m_shieldActive = false;
    float m_shieldTime = 3.0f;
    float m_shieldTimer = 0.0f;
};

}  // namespace GAME
