#pragma once
// The Dodo: its special throws a fan of six fake hats.
#include "game/birds/BirdClass.h"

namespace GAME {

class DodoClass final : public BirdClass {
public:
    DodoClass();
    void Special() override;
};

}  // namespace GAME
