/*
 * Turns a sound name into a file path and a volume category, then has the AudioManager do the
 * work. The path doubles as the registry key, so loading, unloading and playing the same name meet
 * at one entry. PlaySound loads a missing sound on first use and returns an id; the later channel
 * calls look that id up and act on the handle in its record.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/EngineLog.h"
#include "platform/Paths.h"

#include <cmath>

namespace ENGINE {

namespace {

constexpr std::string_view kSoundFolder = "Assets/Audio/";
constexpr std::string_view kSoundExtension = ".mp3";

void LogNoManager(std::string_view caller) { ConsoleLog(std::string(caller) + ": no audio manager."); }

}  // namespace

// Release the current manager before creating another: the new one is built before the assignment
// destroys the old, and only one sound system can hold the output.
void AudioSystem::CreateAudioManager() { AudioMgr = std::make_unique<AudioManager>(AudioManager::kChannelCount); }

void AudioSystem::ReleaseAudioManager() { AudioMgr.reset(); }

SoundCategory AudioSystem::CategoryOf(std::string_view name)
{
    // "SFX_E_Sheep1" has the prefix "SFX"; "sfx_Jump" and "Musical_1" both fall to Other, because
    // case and length count.
    const size_t underscore = name.find('_');
    if (underscore == std::string_view::npos) return Other;
    const std::string_view prefix = name.substr(0, underscore);
    if (prefix == "Music") return Music;
    if (prefix == "SFX") return SFX;
    return Other;
}

std::optional<std::string> AudioSystem::SoundPath(std::string_view name, std::string_view caller)
{
    if (!platform::IsPlainName(name)) {
        ConsoleLog(std::string(caller) + ": refused sound name \"" + std::string(name) + "\".");
        return std::nullopt;
    }
    return std::string(kSoundFolder) + std::string(name) + std::string(kSoundExtension);
}

void AudioSystem::LoadSound(const std::string& name, bool loop)
{
    if (!AudioMgr) return LogNoManager("AudioSystem::LoadSound");
    // A sound that is already registered keeps the loop setting of its first load.
    if (const auto path = SoundPath(name, "AudioSystem::LoadSound")) AudioMgr->LoadSound(*path, CategoryOf(name), loop);
}

void AudioSystem::UnloadSound(const std::string& name)
{
    if (!AudioMgr) return LogNoManager("AudioSystem::UnloadSound");
    if (const auto path = SoundPath(name, "AudioSystem::UnloadSound")) AudioMgr->UnloadSound(*path);
}

int AudioSystem::PlaySound(const std::string& name, float /*volume*/)
{
    // The observer runs last, so it can already ask about the id it is given.
    const int id = Play(name);
    if (m_playObserver) m_playObserver(name, id);
    return id;
}

int AudioSystem::Play(const std::string& name)
{
    if (!AudioMgr) {
        LogNoManager("AudioSystem::PlaySound");
        return -1;
    }
    const int id = AudioMgr->TakeChannelId();
    const auto path = SoundPath(name, "AudioSystem::PlaySound");
    // A sound first loaded here plays once; one meant to loop has to be loaded with loop set
    // before it is played.
    if (path && !AudioMgr->HasSound(*path)) LoadSound(name, false);
    // The second lookup is how a failed load shows, since LoadSound returns nothing.
    if (!path || !AudioMgr->HasSound(*path)) {
        ConsoleLog("PlaySound load fail.");
        return id;
    }

    // Read once, at the start: changing m_musicVolume or m_sfxVolume later does not reach channels
    // already playing.
    std::optional<float> volume;
    switch (CategoryOf(name)) {
    case Music: volume = m_musicVolume; break;
    case SFX: volume = m_sfxVolume; break;
    case Other: break;  // plays at the sound system's own volume
    }
    AudioMgr->PlayChannel(id, *path, volume);
    return id;
}

void AudioSystem::StopChannel(int id)
{
    if (!AudioMgr) return LogNoManager("AudioSystem::StopChannel");
    const ChannelRecord* record = AudioMgr->FindChannel(id);
    if (!record) {
        ConsoleLog("Channel not found.");
        return;
    }
    record->channel.stop();  // the record stays until the next Update
}

void AudioSystem::StopAllChannel()
{
    if (!AudioMgr) return LogNoManager("AudioSystem::StopAllChannel");
    AudioMgr->StopAllChannels();
}

void AudioSystem::SetChannelVolume(int id, float db)
{
    if (!AudioMgr) return LogNoManager("AudioSystem::SetChannelVolume");
    const ChannelRecord* record = AudioMgr->FindChannel(id);
    if (!record) {
        ConsoleLog("Channel not found.");
        return;
    }
    record->channel.setVolume(dbToVolume(db));
}

bool AudioSystem::IsPlaying(int id) const
{
    if (!AudioMgr) return false;
    const ChannelRecord* record = AudioMgr->FindChannel(id);
    // The record can outlast the sound until the next Update, so finding it is not enough.
    return record && record->channel.isPlaying();
}

// The factor 0.05 is 1/20, as for amplitudes: 0 dB gives 1.0, -20 dB gives 0.1 and +20 dB gives
// 10.0.
float AudioSystem::dbToVolume(float db) { return std::pow(10.0f, db * 0.05f); }

// The inverse of dbToVolume: 0.1 gives -20 dB. A volume of 0 gives minus infinity, which
// dbToVolume turns back into 0.
float AudioSystem::VolumeTodb(float volume) { return 20.0f * std::log10(volume); }

}  // namespace ENGINE
