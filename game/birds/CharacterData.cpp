/*
 * Holds the bird table and the lookups over it. A row's index equals its type, which is checked at
 * compile time, so lookup by type is a range test and an index, while lookup by name scans the
 * rows. The span and the row pointers refer to static storage and stay valid for the whole run.
 */
#include "game/birds/CharacterData.h"

#include <array>

namespace GAME {

namespace {

constexpr std::array<CharacterData, kCharacterCount> kCharacters{{
    {CT_DODO, "Dodo", "Dodo", "DodoPrefab", 0.04f, 0.13f},
    {CT_KIWI, "Kiwi", "Kiwi", "KiwiPrefab", -0.22f, 0.15f},
    {CT_KAKAPO, "Kakapo", "Kakapo", "KakapoPrefab", -0.04f, 0.13f},
    {CT_TAKAHE, "Takahe", "Takahe", "TakahePrefab", -0.05f, 0.19f},
    {CT_CASSOWARY, "Cassowary", "Casso", "CassowaryPrefab", -0.02f, 0.17f},
    {CT_HOIHO, "Hoiho", "Hoiho", "HoihoPrefab", -0.15f, 0.19f},
    {CT_TEAL, "Teal", "Teal", "TealPrefab", -0.01f, 0.2f},
}};

// A row's place is its type, so indexing by type finds that bird.
constexpr bool RowsInTypeOrder()
{
    for (size_t i = 0; i < kCharacters.size(); ++i)
        if (kCharacters[i].type != int(i)) return false;
    return true;
}
static_assert(RowsInTypeOrder(), "kCharacters must be in CharacterType order");

}  // namespace

std::span<const CharacterData> Characters() { return kCharacters; }

const CharacterData* FindCharacter(int type)
{
    // The range test comes before the cast, so -1 never turns into a huge index: 6 gives the
    // Teal's row, 7 and -1 give null.
    return type >= 0 && type < int(kCharacters.size()) ? &kCharacters[size_t(type)] : nullptr;
}

std::string CharacterName(int type)
{
    const CharacterData* bird = FindCharacter(type);
    return bird ? bird->name : std::string();
}

const CharacterData* FindCharacterByName(const std::string& name)
{
    for (const CharacterData& bird : kCharacters)
        if (name == bird.name) return &bird;
    return nullptr;
}

}  // namespace GAME
