#pragma once
// The seven birds as one table: the only place that spells a bird. Everything
// that names a bird's folder, entity, voice, board, prefab or aura offset reads
// it here.
#include <span>
#include <string>

namespace GAME {

struct CharacterData {
    int type;            // CharacterType, 0 Dodo .. 6 Teal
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
// The bird whose name is exactly this text ("Cassowary"); null for any other.
const CharacterData* FindCharacterByName(const std::string& name);

}  // namespace GAME
