#pragma once
// Builds the bird of a CharacterType.
#include <memory>

#include "game/birds/CharacterClass.h"

namespace GAME {

// 0 Dodo, 1 Kiwi, 2 Kakapo, 3 Takahe, 4 Cassowary, 5 Hoiho, 6 Teal; null for
// any other type.
std::unique_ptr<CharacterClass> CreateCharacter(int type);

}  // namespace GAME
