/*
 * Makes a new bird by using its type as an index into a table of maker functions, one per bird
 * class.
 */
#include "game/birds/BirdFactory.h"

#include <array>

#include "game/birds/CassowaryClass.h"
#include "game/birds/CharacterData.h"
#include "game/birds/DodoClass.h"
#include "game/birds/HoihoClass.h"
#include "game/birds/KakapoClass.h"
#include "game/birds/KiwiClass.h"
#include "game/birds/TakaheClass.h"
#include "game/birds/TealClass.h"

namespace GAME {

namespace {

// Hides the bird's class behind one signature, so that all the makers fit in a single array.
template <class Bird>
std::unique_ptr<CharacterClass> Make()
{
    return std::make_unique<Bird>();
}

// In CharacterType order.
constexpr std::array kMakers = {Make<DodoClass>,      Make<KiwiClass>,  Make<KakapoClass>, Make<TakaheClass>,
                                Make<CassowaryClass>, Make<HoihoClass>, Make<TealClass>};
// Checks the count only; the order has to be kept in step with the types by hand.
static_assert(kMakers.size() == kCharacterCount, "one maker per bird");

}  // namespace

std::unique_ptr<CharacterClass> CreateCharacter(int type)
{
    if (type < 0 || type >= int(kMakers.size())) return nullptr;
    return kMakers[size_t(type)]();
}

}  // namespace GAME
