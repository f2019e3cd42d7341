#pragma once
// The seven birds as one table: the only place that spells a bird. Everything
// that names a bird's folder, entity, voice, board, prefab or aura offset reads
// it here.
#include <array>
#include <span>
#include <string>

namespace GAME {

// The seven birds, shared by the whole game; a bird's number everywhere.
enum CharacterType : int {
    CT_DODO = 0,
    CT_KIWI = 1,
    CT_KAKAPO = 2,
    CT_TAKAHE = 3,
    CT_CASSOWARY = 4,
    CT_HOIHO = 5,
    CT_TEAL = 6,
};
inline constexpr int kCharacterCount = 7;

// Whether a table keyed by bird (rows with a `bird` member) has exactly one row
// for each of the seven, in any order: for a static_assert beside the table.
template <class Rows>
constexpr bool OneRowPerCharacter(const Rows& rows)
{
    std::array<int, kCharacterCount> seen{};
    for (const auto& row : rows) {
        if (row.bird < 0 || row.bird >= kCharacterCount) return false;
        ++seen[size_t(row.bird)];
    }
    for (const int count : seen)
        if (count != 1) return false;
    return true;
}

struct CharacterData {
    CharacterType type;
    const char* name;    // texture folder and entity name: "Cassowary"
    const char* voice;   // voice and round-end board prefix: "Casso"
    const char* prefab;  // "CassowaryPrefab"
    // Where the player's aura sits relative to the bird (x mirrored with the sprite).
    float auraDx;
    float auraDy;
};

// All seven, in CharacterType order.
std::span<const CharacterData> Characters();
// The bird of a type; null outside 0-6.
const CharacterData* FindCharacter(int type);
// The bird's name as the game spells it ("Cassowary" for 4); empty outside 0-6.
std::string CharacterName(int type);
// The bird whose name is exactly this text ("Cassowary"); null for any other.
const CharacterData* FindCharacterByName(const std::string& name);

}  // namespace GAME
