#pragma once
// The Takahe: its special makes its body hit like an attack for 3.0 s.
#include "game/birds/BirdClass.h"

namespace GAME {

class TakaheClass final : public BirdClass {
public:
    TakaheClass();
    void Special() override;

private:
    void UpdateOwnTimers() override;
    // With the hat and the charge running, the special's sheet is left alone.
    bool KeepsSheet(int animationId) const override;

    bool m_specialActive = false;
    float m_specialTime = 3.0f;
    float m_specialTimer = 0.0f;
};

}  // namespace GAME
