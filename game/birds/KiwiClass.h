#pragma once
// The Kiwi: its special sprays nine short-lived particles that slow the
// players they touch.
#include "game/birds/BirdClass.h"

namespace GAME {

class KiwiClass final : public BirdClass {
public:
    KiwiClass();
    void Special() override;
};

}  // namespace GAME
