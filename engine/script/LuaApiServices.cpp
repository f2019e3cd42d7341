// Lua bindings of the engine services: audio, time and the scene manager.
#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineTime.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/LuaApi.h"
#include "engine/script/LuaBind.h"

namespace ENGINE {

namespace {

// The volume argument may be left out, as in C++.
int PlaySound(AudioSystem& audio, const std::string& name, std::optional<float> volume)
{
    return audio.PlaySound(name, volume.value_or(1.0f));
}

// The manager stays the audio system's: Lua may read the pointer, not replace it.
AudioManager* GetAudioMgr(const AudioSystem& audio) { return audio.AudioMgr.get(); }

// The two conversions need no audio system, but scripts call them as members
// (AudioSys:dbToVolume(-20)) as well as with a dot: skip a leading receiver.
template <float (*Convert)(float)>
int ConvertVolume(lua_State* L)
{
    const int first = lua_isuserdata(L, 1) ? 2 : 1;
    lua_pushnumber(L, Convert(LuaBind::CheckFloat<float>(L, first)));
    return 1;
}

}  // namespace

void RegisterAudio(lua_State* L)
{
    LuaBind::Class<AudioManager>(L, "AudioManager", LuaBind::Class<AudioManager>::Visibility::Hidden);

    LuaBind::Class<AudioSystem>(L, "AudioSys")
        .ReadOnly<&GetAudioMgr>("AudioMgr")
        .Method<&AudioSystem::LoadSound>("LoadSound")
        .Method<&AudioSystem::UnloadSound>("UnloadSound")
        .Method<&PlaySound>("PlaySound")
        .Method<&AudioSystem::StopChannel>("StopChannel")
        .Method<&AudioSystem::StopAllChannel>("StopAllChannel")
        .Method<&AudioSystem::SetChannelVolume>("SetChannelVolume")
        .Method<&AudioSystem::IsPlaying>("IsPlaying")
        .Raw("dbToVolume", &ConvertVolume<&AudioSystem::dbToVolume>)
        .Raw("VolumeTodb", &ConvertVolume<&AudioSystem::VolumeTodb>)
        .New();
}

void RegisterTime(lua_State* L)
{
    LuaBind::Class<EngineTime>(L, "Time").Method<&EngineTime::GetDT>("GetDT").Method<&EngineTime::GetStep>("GetStep");
}

void RegisterSceneMgr(lua_State* L)
{
    LuaBind::Class<SceneManager>(L, "SceneMgr")
        .Static<&SceneManager::GetSceneMgr>("GetSceneMgr")
        .Method<&SceneManager::PlayScene>("PlayScene")
        .Method<&SceneManager::NextScene>("NextScene");
}

}  // namespace ENGINE
