/*
 * Answers from constant tables how long a bird's animation states last and which sheet shows an
 * animation id. Both tables are indexed by bird type, so their rows have to stay in type order,
 * and the sheets within a row in id order. The lookups return pointers into the tables, or null
 * for an index out of range. BirdClass reads the constants once, when a bird is built, and looks
 * up sheets as the animation runs.
 */
#include "game/birds/BirdTables.h"

#include "game/birds/CharacterData.h"

namespace GAME {

namespace {

// Dodo, Kiwi, Kakapo, Takahe, Cassowary, Hoiho, Teal.
constexpr std::array<BirdConstants, kCharacterCount> kConstants{{
    // wind-up, Jump, Attack, SpecialAttack, Knockback, Win
    {0.7f, 0.5f, 0.5f, 2.0f, 0.5f, 6.0f},
    {0.7f, 0.5f, 0.5f, 2.0f, 0.5f, 6.0f},
    {0.0f, 0.5f, 0.5f, 1.0f, 0.5f, 6.0f},
    {0.2f, 0.5f, 0.5f, 2.0f, 0.5f, 6.0f},
    {0.2f, 0.5f, 0.5f, 1.5f, 0.5f, 4.0f},
    {0.2f, 0.5f, 0.5f, 1.0f, 0.5f, 3.0f},
    {0.2f, 0.5f, 0.5f, 1.0f, 0.5f, 6.0f},
}};

// Keeps the sheet rows below narrow. In them a sheet's frames are columns times rows less the
// blank cells: the Dodo's special has 4 x 4 - 3 = 13 frames, which take 0.65 s at 0.05 s each,
// well inside its 2.0 s state.
constexpr float K = kFrameTimeKept;
using Sheets = std::array<SheetSpec, kCharacterSheetCount>;

// Per bird, by animation id: Idle, Jump, Run, Attack, SpecialAttack,
// Knockback, Stun, Win, Frozen. Only ids 0-4 have a hat variant.
constexpr std::array<Sheets, kCharacterCount> kSheets{{
    {{// Dodo: the special runs faster, faster still with the hat
      {"Idle", "Idle_Hat", 3, 3, 2, true, 0.1f, 0.1f},
      {"Jump", "Jump_Hat", 4, 3, 3, false, 0.04f, 0.04f},
      {"Run", "Run_Hat", 4, 3, 0, true, K, K},
      {"Attack", "Attack_Hat", 3, 2, 0, false, 0.08f, 0.08f},
      {"SpecialAttack", "SpecialAttack_Hat", 4, 4, 3, false, 0.05f, 0.04f},
      {"KnockBack", nullptr, 3, 2, 0, false, K, K},
      {"Stun", nullptr, 3, 3, 2, true, 0.1f, 0.1f},
      {"Winning_Hat", nullptr, 4, 4, 4, false, K, K},
      {"Freeze", nullptr, 4, 3, 3, true, K, K}}},
    {{// Kiwi: its special sheets have names of their own
      {"Idle", "Idle_Hat", 4, 2, 0, true, 0.1f, 0.1f},
      {"Jump", "Jump_Hat", 3, 3, 0, false, 0.04f, 0.04f},
      {"Run", "Run_Hat", 4, 3, 0, true, K, K},
      {"Attack", "Attack_Hat", 3, 2, 0, false, 0.08f, 0.08f},
      {"SpecialAttack_Col", "Special_Hat", 7, 2, 0, false, 0.05f, 0.04f},
      {"Knockback", nullptr, 3, 2, 0, false, K, K},
      {"Stun", nullptr, 4, 2, 0, true, 0.1f, 0.1f},
      {"Win_Hat", nullptr, 5, 2, 0, true, K, K},
      {"Freeze", nullptr, 4, 3, 3, true, K, K}}},
    {{// Kakapo
      {"Idle", "Idle_Hat", 4, 2, 0, true, 0.1f, 0.1f},
      {"Jump", "Jump_Hat", 5, 2, 0, false, 0.04f, 0.04f},
      {"Run", "Run_Hat", 4, 3, 0, true, K, K},
      {"Attack", "Attack_Hat", 3, 2, 0, false, 0.08f, 0.08f},
      {"SpecialAttack", "SpecialAttack_Hat", 7, 2, 0, false, 0.08f, 0.08f},
      {"Knockback", nullptr, 3, 2, 0, false, K, K},
      {"Stun", nullptr, 4, 2, 0, false, 0.1f, 0.1f},
      {"Win_Hat", nullptr, 3, 3, 0, true, K, K},
      {"Freeze", nullptr, 4, 3, 3, true, K, K}}},
    {{// Takahe: 72 frames of special; its win sets a frame time
      {"Idle", "Idle_Hat", 3, 3, 2, true, 0.1f, 0.1f},
      {"Jump", "Jump_Hat", 4, 3, 3, false, 0.04f, 0.04f},
      {"Run", "Run_Hat", 4, 3, 0, true, K, K},
      {"Attack", "Attack_Hat", 3, 2, 0, false, 0.08f, 0.08f},
      {"SpecialAttack", "SpecialAttack_Hat", 9, 9, 9, false, 0.08f, 0.08f},
      {"Knockback", nullptr, 3, 2, 0, false, K, K},
      {"Stun_v2", nullptr, 3, 3, 2, true, 0.1f, 0.1f},
      {"Winning_Hat", nullptr, 4, 3, 0, true, 0.08f, 0.08f},
      {"Freeze", nullptr, 4, 3, 3, true, K, K}}},
    {{// Cassowary
      {"Idle", "Idle_Hat", 3, 3, 2, true, 0.1f, 0.1f},
      {"Jump", "Jump_Hat", 4, 3, 3, false, 0.04f, 0.04f},
      {"Run", "Run_Hat", 4, 3, 0, true, K, K},
      {"Attack", "Attack_Hat", 3, 2, 0, false, 0.08f, 0.08f},
      {"SpecialAttack", "SpecialAttack_Hat", 5, 5, 2, false, 0.08f, 0.08f},
      {"Knockback", nullptr, 3, 2, 0, false, K, K},
      {"Stun", nullptr, 3, 3, 2, false, 0.1f, 0.1f},
      {"Win", nullptr, 4, 4, 3, true, K, K},
      {"Freeze", nullptr, 4, 3, 3, true, K, K}}},
    {{// Hoiho: never frozen, so it has no frozen sheet
      {"Idle", "Idle_Hat", 4, 2, 0, true, 0.1f, 0.1f},
      {"Jump", "Jump_Hat", 5, 2, 0, false, 0.04f, 0.04f},
      {"Run", "Run_Hat", 4, 3, 0, true, K, K},
      {"Attack", "Attack_Hat", 3, 2, 0, false, 0.08f, 0.08f},
      {"SpecialAttack", "SpecialAttack_Hat", 6, 3, 0, false, 0.08f, 0.08f},
      {"Knockback", nullptr, 3, 2, 0, false, K, K},
      {"Stun", nullptr, 4, 2, 0, false, 0.1f, 0.1f},
      {"Win", nullptr, 5, 3, 0, true, K, K},
      {nullptr, nullptr, 0, 0, 0, false, K, K}}},
    {{// Teal
      {"Idle", "Idle_Hat", 3, 3, 2, true, 0.1f, 0.1f},
      {"Jump", "Jump_Hat", 4, 3, 3, false, 0.04f, 0.04f},
      {"Run", "Run_Hat", 4, 3, 0, true, K, K},
      {"Attack", "Attack_Hat", 3, 2, 0, false, 0.08f, 0.08f},
      {"SpecialAttack", "SpecialAttack_Hat", 4, 4, 3, false, 0.08f, 0.08f},
      {"Knockback", nullptr, 3, 2, 0, false, K, K},
      {"Stun", nullptr, 3, 3, 2, false, 0.1f, 0.1f},
      {"Win", nullptr, 5, 5, 4, true, K, K},
      {"Freeze", nullptr, 4, 3, 3, true, K, K}}},
}};

// Serves both tables, as each has kCharacterCount rows. A negative type has to be refused before
// the cast to size_t, which would turn it into a huge index.
bool ValidType(int type) { return type >= 0 && type < int(kConstants.size()); }

}  // namespace

const BirdConstants* FindBirdConstants(int type) { return ValidType(type) ? &kConstants[size_t(type)] : nullptr; }

// Starts from zeros and fills in five states by name, so the order of the fields in BirdConstants
// doesn't matter here. The wind-up is left out because it is no state: it delays Special() within
// the running special. The Dodo's effect comes about 0.7 s in, while the Kakapo's 0.0 lets it fire
// in the special's first UpdateSpecial.
std::array<float, kStateCount> StateDurations(const BirdConstants& constants)
{
    std::array<float, kStateCount> durations{};
    durations[size_t(StateIndex::Jump)] = constants.jump;
    durations[size_t(StateIndex::Attack)] = constants.attack;
    durations[size_t(StateIndex::SpecialAttack)] = constants.specialAttack;
    durations[size_t(StateIndex::Knockback)] = constants.knockback;
    durations[size_t(StateIndex::Win)] = constants.win;
    return durations;
}

const SheetSpec* FindSheet(int type, int animationId)
{
    if (!ValidType(type) || animationId < 0 || animationId >= kCharacterSheetCount) return nullptr;
    // Points into a constant table, so the caller never frees it. The Hoiho's id 8 also gives a
    // pointer, to a row with a null suffix and a 0 x 0 grid, so a caller has to check the suffix
    // before it uses the grid.
    return &kSheets[size_t(type)][size_t(animationId)];
}

std::string SheetName(int type, const SheetSpec& sheet, bool hat)
{
    const CharacterData* bird = FindCharacter(type);
    // A bird with a hat falls back to the plain suffix where the sheet has no hat variant, as for
    // ids 5-8. The Kiwi's id 4 gives "Special_Hat" with a hat and "SpecialAttack_Col" without.
    const char* suffix = hat && sheet.hatSuffix ? sheet.hatSuffix : sheet.suffix;
    // Building a std::string from a null pointer is undefined, so a row without a sheet has to end
    // here.
    if (!bird || !suffix) return {};
    return std::string(bird->name) + "_" + suffix;
}

}  // namespace GAME
