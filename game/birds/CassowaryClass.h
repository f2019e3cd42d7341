#pragma once
// The Cassowary: its special sets it on fire for 8.0 s, running faster, with
// every hit it lands counting three.
#include "game/birds/BirdClass.h"

namespace GAME {

class CassowaryClass final : public BirdClass {
public:
    CassowaryClass();
    void Special() override;

private:
    void UpdateOwnTimers() override;

    bool m_fireParked = false;
    bool m_fireActive = false;
    float m_fireTime = 8.0f;
    float m_fireElapsed = 0.0f;
    ENGINE::Entity* m_fire = nullptr;
};

}  // namespace GAME
