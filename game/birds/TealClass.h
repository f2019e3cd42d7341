#pragma once
// The Teal: its special lays an egg that hatches six chicks, which run off
// both ways and knock back the players they meet.
#include <array>

#include "game/birds/BirdClass.h"

namespace GAME {

class TealClass final : public BirdClass {
public:
    TealClass();
    void Special() override;

private:
    struct Chick {
        bool launched = false;
        ENGINE::Entity* entity = nullptr;
    };

    void UpdateOwnTimers() override;
    void UpdateEgg();
    void HatchChicks();
    void UpdateChicks();

    float m_eggTimer = 0.0f;
    ENGINE::Entity* m_egg = nullptr;
    std::array<Chick, 6> m_chicks{};
};

}  // namespace GAME
