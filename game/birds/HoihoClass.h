#pragma once
// The Hoiho: its special leaves a freezing area for 1.0 s where it stood.
#include "game/birds/BirdClass.h"

namespace GAME {

class HoihoClass final : public BirdClass {
public:
    HoihoClass();
    void Special() override;

private:
    void UpdateOwnTimers() override;

    ENGINE::Entity* m_area = nullptr;
    float m_areaTimer = 0.0f;
};

}  // namespace GAME
