/*
 * Keeps one settings object, built on first request from the engine's current volumes and
 * fullscreen flag, and translates between character names and stored type numbers.
 */
#include "game/GameSettings.h"

#include <array>

#include "engine/audio/AudioSystem.h"
#include "engine/core/CoreEngine.h"
#include "engine/graphics/GraphicManager.h"

namespace GAME {

std::string WinnerName = "Dodo";

namespace {

// A name's position is its type number, so reordering changes what stored numbers mean.
constexpr std::array<const char*, 7> kCharacterNames = {"Dodo",      "Kiwi",  "Kakapo", "Takahe",
                                                        "Cassowary", "Hoiho", "Teal"};
GameSettings* g_settings = nullptr;

}  // namespace

std::string CharacterName(int type)
{
    // 6 gives "Teal"; 7 or -1 gives an empty string.
    return type >= 0 && type < int(kCharacterNames.size()) ? kCharacterNames[size_t(type)] : "";
}

GameSettings::GameSettings()
{
    // The audio system and graphic manager must exist before the first GetInstance.
    ENGINE::CoreEngine* engine = ENGINE::CoreEngine::GetEngine();
    m_sfxVolume = engine->m_audioSystem->m_sfxVolume;
    m_musicVolume = engine->m_audioSystem->m_musicVolume;
    m_fullscreen = engine->m_graphicManager->m_windowFullscreen;
}

GameSettings* GameSettings::GetInstance()
{
    if (!g_settings) g_settings = new GameSettings();
    return g_settings;
}

void GameSettings::DestroyInstance()
{
    delete g_settings;
    // Lets a later GetInstance build afresh from the engine.
    g_settings = nullptr;
}

int GameSettings::GetCharacter(int player) { return m_characters[player]; }

void GameSettings::SetCharacter(int player, const std::string& name)
{
    // "Kakapo" stores 2; an unknown name keeps the player's previous character.
    for (size_t type = 0; type < kCharacterNames.size(); ++type)
        if (name == kCharacterNames[type]) {
            m_characters[player] = int(type);
            return;
        }
}

}  // namespace GAME
