// The bird table: what each bird is called in each place the game names it.
#include "game/birds/CharacterData.h"

#include <gtest/gtest.h>

using namespace GAME;

TEST(CharacterData, SevenBirdsInTypeOrderWithTheirNames)
{
    // Each row holds the answers expected for one bird. The voice has its own column because it
    // can differ from the name: the Cassowary is voiced as Casso.
    const struct {
        int type;
        const char* name;
        const char* voice;
        const char* prefab;
        float dx, dy;
    } birds[] = {
        {CT_DODO, "Dodo", "Dodo", "DodoPrefab", 0.04f, 0.13f},
        {CT_KIWI, "Kiwi", "Kiwi", "KiwiPrefab", -0.22f, 0.15f},
        {CT_KAKAPO, "Kakapo", "Kakapo", "KakapoPrefab", -0.04f, 0.13f},
        {CT_TAKAHE, "Takahe", "Takahe", "TakahePrefab", -0.05f, 0.19f},
        {CT_CASSOWARY, "Cassowary", "Casso", "CassowaryPrefab", -0.02f, 0.17f},
        {CT_HOIHO, "Hoiho", "Hoiho", "HoihoPrefab", -0.15f, 0.19f},
        {CT_TEAL, "Teal", "Teal", "TealPrefab", -0.01f, 0.2f},
    };
    // The loop looks up the listed types alone, so a bird added to the table without a row here is
    // caught by this count.
    ASSERT_EQ(Characters().size(), std::size(birds));
    for (const auto& b : birds) {
        const CharacterData* bird = FindCharacter(b.type);
        ASSERT_NE(bird, nullptr) << b.type;
        EXPECT_EQ(bird->type, b.type);
        EXPECT_STREQ(bird->name, b.name);
        EXPECT_STREQ(bird->voice, b.voice);
        EXPECT_STREQ(bird->prefab, b.prefab);
        EXPECT_FLOAT_EQ(bird->auraDx, b.dx) << b.name;
        EXPECT_FLOAT_EQ(bird->auraDy, b.dy) << b.name;
        // Both lookups must give the same record, compared by address, not an equal copy.
        EXPECT_EQ(FindCharacterByName(b.name), bird);
        EXPECT_EQ(CharacterName(b.type), b.name);
    }
}

TEST(CharacterData, OnlyTheSevenTypesAndExactNamesAreBirds)
{
    for (const int type : {-1, 7, 100}) {
        EXPECT_EQ(FindCharacter(type), nullptr) << type;
        EXPECT_EQ(CharacterName(type), "") << type;
    }
    // The whole name and its case must match: Casso is a voice, and Dodo with a trailing space is
    // no bird.
    for (const char* name : {"Casso", "dodo", "Dodo ", "", "Random"})
        EXPECT_EQ(FindCharacterByName(name), nullptr) << '"' << name << '"';
}
