/*
 * Checks the shared settings object: its starting values with and without an engine, and how
 * character names are stored for a player. The object is built by the first GetInstance after a
 * DestroyInstance and takes the engine's values at that moment. Tests of the starting values
 * therefore drop the old object first and prepare the engine before asking for a new one.
 */
#include "game/match/GameSettings.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/CoreEngine.h"
#include "engine/graphics/GraphicManager.h"
#include "game/birds/CharacterData.h"

using namespace GAME;

TEST(GameSettings, StartsWithTheMatchDefaultsAndTheEngineSettings)
{
    GameSettings::DestroyInstance();
    ENGINE::CoreEngine* engine = ENGINE::CoreEngine::GetEngine();
    // Both values differ from the defaults 1.0 and true, so finding them in the settings proves
    // they were copied from the engine.
    engine->m_audioSystem->m_sfxVolume = 0.25f;
    engine->m_graphicManager->m_windowFullscreen = false;
    GameSettings* settings = GameSettings::GetInstance();
    EXPECT_EQ(settings->m_playerCount, 2);
    EXPECT_EQ(settings->m_scoreToWin, 3);
    EXPECT_FLOAT_EQ(settings->m_holdTime, 9.0f);
    EXPECT_TRUE(settings->m_characters.empty());
    EXPECT_FLOAT_EQ(settings->m_sfxVolume, 0.25f);
    EXPECT_FLOAT_EQ(settings->m_musicVolume, 1.0f);
    EXPECT_FALSE(settings->m_fullscreen);
    EXPECT_EQ(GameSettings::GetInstance(), settings);
    EXPECT_EQ(WinnerName, "Dodo");
    // The engine outlives this test, so its values go back for the tests that follow.
    engine->m_audioSystem->m_sfxVolume = 1.0f;
    engine->m_graphicManager->m_windowFullscreen = true;
    GameSettings::DestroyInstance();
}

TEST(GameSettings, CharactersAreSetOnlyByTheirExactNames)
{
    GameSettings* settings = GameSettings::GetInstance();
    EXPECT_EQ(settings->GetCharacter(3), CT_DODO);
    EXPECT_EQ(settings->m_characters.count(3), 1u) << "asking stores the Dodo entry";

    const struct {
        const char* name;
        int expected;
    } cases[] = {
        {"Cassowary", CT_CASSOWARY}, {"dodo", CT_CASSOWARY}, {"Casso", CT_CASSOWARY}, {"Random", CT_CASSOWARY},
        {"", CT_CASSOWARY},          {"Teal", CT_TEAL},      {"Teal ", CT_TEAL},      {"Kiwi", CT_KIWI},
    };
    // The cases build on each other: an unknown name leaves the player's last choice. "dodo" in
    // small letters keeps the Cassowary, and "Teal " with a space keeps the Teal.
    for (const auto& c : cases) {
        settings->SetCharacter(1, c.name);
        EXPECT_EQ(settings->GetCharacter(1), c.expected) << '"' << c.name << '"';
    }
    EXPECT_EQ(CharacterName(CT_HOIHO), "Hoiho");
    EXPECT_EQ(CharacterName(7), "");
}

TEST(GameSettings, WithoutAnEngineTheSettingsKeepTheirDefaultsAndBuildNone)
{
    // The engine must be gone before the settings are built. Asking Existing() afterwards shows
    // that building them did not bring one back.
    ENGINE::CoreEngine::DestroyEngine();
    GameSettings::DestroyInstance();
    GameSettings* settings = GameSettings::GetInstance();
    EXPECT_EQ(ENGINE::CoreEngine::Existing(), nullptr);
    EXPECT_FLOAT_EQ(settings->m_sfxVolume, 1.0f);
    EXPECT_FLOAT_EQ(settings->m_musicVolume, 1.0f);
    EXPECT_TRUE(settings->m_fullscreen);
    EXPECT_EQ(settings->m_playerCount, 2);
    GameSettings::DestroyInstance();
}
