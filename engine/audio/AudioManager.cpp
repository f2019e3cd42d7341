/*
 * Keeps two tables, loaded sounds by path and started channels by id, and passes the playing
 * itself to the core sound system. A sound has to be registered through LoadSound before
 * PlayChannel can start it, and each channel record copies the sound's category so that
 * SetCategoryVolume can find it later. Records outlast the sound they stand for until Update
 * sweeps them, so a handle found by id may have stopped playing.
 */
#include "engine/audio/AudioManager.h"

#include "engine/core/EngineLog.h"

#include <iterator>

namespace ENGINE {

AudioManager::AudioManager(int channelCount) : m_studio(snd::StudioSystem::create())
{
    m_output = m_studio->initialize(channelCount);
    m_core = m_studio->getCoreSystem();
    m_channelGroup = m_core->createChannelGroup();

    switch (m_output) {
    case snd::OpenResult::Device: break;
    case snd::OpenResult::DummyDriver:
        ConsoleLog("AudioManager::AudioManager: no audio device (" + m_core->OpenError() +
                   "), sound is mixed on the dummy driver.");
        break;
    case snd::OpenResult::NoAudio:
        ConsoleLog("AudioManager::AudioManager: no audio output (" + m_core->OpenError() + "), sounds will not load.");
        break;
    }
}

AudioManager::~AudioManager()
{
    // Both tables refer to things the core system owns, so they are emptied before it frees the
    // sounds and closes the output.
    m_channels.clear();
    m_sounds.clear();
    m_studio->unloadAll();
    m_studio->release();
}

void AudioManager::Update()
{
    // A paused channel still counts as playing, so its record survives the sweep.
    for (auto it = m_channels.begin(); it != m_channels.end();)
        it = it->second.channel.isPlaying() ? std::next(it) : m_channels.erase(it);
    m_studio->update();
}

void AudioManager::MuteHeldChannel(int k)
{
    if (k < 0 || k >= HeldChannelCount()) return;
    // With ids 3, 7 and 9 held, k = 1 mutes channel 7.
    std::next(m_channels.begin(), k)->second.channel.setMute(true);
}

void AudioManager::UnmuteAllChannels()
{
    for (const auto& [id, record] : m_channels) record.channel.setMute(false);
}

void AudioManager::SetCategoryVolume(SoundCategory category, float volume)
{
    for (const auto& [id, record] : m_channels)
        if (record.category == category) record.channel.setVolume(volume);
}

void AudioManager::LoadSound(const std::string& path, SoundCategory category, bool loop)
{
    if (HasSound(path)) return;
    const unsigned mode = (loop ? snd::LoopNormal : snd::LoopOff) | snd::Mode2D | snd::CreateStream;
    snd::Sound* sound = m_core->createSound(path, mode);
    if (!sound) return;
    if (loop) sound->setLoopCount(-1);
    m_sounds.emplace(path, SoundRecord{sound, category});
}

void AudioManager::UnloadSound(const std::string& path)
{
    const auto it = m_sounds.find(path);
    if (it == m_sounds.end()) return;
    // This destroys the sound, so the entry holding its pointer has to go right after.
    it->second.sound->release();
    m_sounds.erase(it);
}

void AudioManager::PlayChannel(int id, const std::string& path, std::optional<float> volume)
{
    const auto it = m_sounds.find(path);
    if (it == m_sounds.end()) return;
    // Started paused so that the volume is in place before the mixer gets the sound; unpausing is
    // what hands it over.
    const snd::Channel channel = m_core->playSound(it->second.sound, m_channelGroup, true);
    if (!channel) return;
    if (volume) channel.setVolume(*volume);
    channel.setPaused(false);
    m_channels[id] = ChannelRecord{channel, it->second.category};
}

int AudioManager::LengthInFrames(const std::string& path) const
{
    const auto it = m_sounds.find(path);
    return it == m_sounds.end() ? 0 : snd::System::lengthInFrames(it->second.sound);
}

const ChannelRecord* AudioManager::FindChannel(int id) const
{
    const auto it = m_channels.find(id);
    return it == m_channels.end() ? nullptr : &it->second;
}

void AudioManager::StopAllChannels()
{
    for (const auto& [id, record] : m_channels) record.channel.stop();
}

}  // namespace ENGINE
