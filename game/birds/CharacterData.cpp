#include "game/birds/CharacterData.h"

#include <array>

namespace GAME {

namespace {

constexpr std::array<CharacterData, 7> kCharacters{{
    {0, "Dodo", "Dodo", "DodoPrefab", 0.04f, 0.13f},
    {1, "Kiwi", "Kiwi", "KiwiPrefab", -0.22f, 0.15f},
    {2, "Kakapo", "Kakapo", "KakapoPrefab", -0.04f, 0.13f},
    {3, "Takahe", "Takahe", "TakahePrefab", -0.05f, 0.19f},
    {4, "Cassowary", "Casso", "CassowaryPrefab", -0.02f, 0.17f},
    {5, "Hoiho", "Hoiho", "HoihoPrefab", -0.15f, 0.19f},
    {6, "Teal", "Teal", "TealPrefab", -0.01f, 0.2f},
}};

}  // namespace

std::span<const CharacterData> Characters() { return kCharacters; }

const CharacterData* FindCharacter(int type)
{
    return type >= 0 && type < int(kCharacters.size()) ? &kCharacters[size_t(type)] : nullptr;
}

const CharacterData* FindCharacterByName(const std::string& name)
{
    for (const CharacterData& bird : kCharacters)
        if (name == bird.name) return &bird;
    return nullptr;
}

}  // namespace GAME
