#include "game/match/GameSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/graphics/GraphicManager.h"
#include "game/birds/CharacterData.h"
#include "game/common/EngineServices.h"

namespace GAME {

std::string WinnerName = "Dodo";

namespace {

GameSettings* g_settings = nullptr;

}  // namespace

// Copies the engine's values when there is an engine: building one only to
// read three values would create every system. Without one the defaults stand.
GameSettings::GameSettings()
{
    ENGINE::AudioSystem* audio = Audio();
    ENGINE::GraphicManager* graphics = Graphics();
    if (!audio || !graphics) return;
    m_sfxVolume = audio->m_sfxVolume;
    m_musicVolume = audio->m_musicVolume;
    m_fullscreen = graphics->m_windowFullscreen;
}

GameSettings* GameSettings::GetInstance()
{
    if (!g_settings) g_settings = new GameSettings();
    return g_settings;
}

void GameSettings::DestroyInstance()
{
    delete g_settings;
    g_settings = nullptr;
}

int GameSettings::GetCharacter(int player) { return m_characters[player]; }

void GameSettings::SetCharacter(int player, const std::string& name)
{
    if (const CharacterData* bird = FindCharacterByName(name)) m_characters[player] = bird->type;
}

}  // namespace GAME
