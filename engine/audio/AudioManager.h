#pragma once
// The audio manager: the sound systems, the registry of loaded sounds and the
// table of channels the game started, each known to callers by an int id.
// Created at engine start-up (AudioSystem::CreateAudioManager), updated once per
// frame, freed at shutdown. Names and policy live in AudioSystem; this class
// holds the data and does the mechanics.
#include "engine/audio/SoundLib.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ENGINE {

// Volume category, from the part of a sound's name before its first underscore.
enum SoundCategory : int {
    Music = 0,  // "Music_..."
    SFX = 1,    // "SFX_..."
    Other = 2,  // any other prefix, or no underscore: the volume is left alone
};

struct SoundRecord {
    snd::Sound* sound = nullptr;
    SoundCategory category = Other;
};

struct ChannelRecord {
    snd::Channel channel;
    SoundCategory category = Other;
};

class AudioManager {
public:
    static constexpr int kChannelCount = 32;

    // Opens the output with `channelCount` channels. Without an audio device it
    // logs one line and plays on SDL's dummy driver.
    explicit AudioManager(int channelCount = kChannelCount);
    // Unloads every sound and shuts the sound systems down.
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Once per frame: drops the records of channels that fell silent, then
    // updates the sound system.
    void Update();

    // For the shell while its window is inactive: the records held, mute the
    // k-th (in id order; out of range does nothing), and un-mute them all.
    int HeldChannelCount() const { return static_cast<int>(m_channels.size()); }
    void MuteHeldChannel(int k);
    void UnmuteAllChannels();

    // For the options screen: every held channel of `category` plays at `volume`.
    void SetCategoryVolume(SoundCategory category, float volume);

    // The sound layer on the frame clock (see snd::System): a sound plays for
    // its length in frames, each AdvanceFrameClock one frame; nothing is mixed.
    void UseFrameClock(bool on) { m_core->setFrameClock(on); }
    void AdvanceFrameClock() { m_core->advanceFrame(); }
    // The registered sound's length in frames of 1/60 s; 0 when it is not registered.
    int LengthInFrames(const std::string& path) const;

    const std::map<int, ChannelRecord>& Channels() const { return m_channels; }
    const std::map<std::string, SoundRecord>& Sounds() const { return m_sounds; }
    snd::OpenResult Output() const { return m_output; }

    // ---- the mechanics behind AudioSystem; paths are registry keys ----
    int TakeChannelId() { return m_nextChannelId++; }
    bool HasSound(const std::string& path) const { return m_sounds.count(path) != 0; }
    // Creates the sound unless `path` is registered already; a file that cannot
    // be opened leaves nothing behind and is not reported.
    void LoadSound(const std::string& path, SoundCategory category, bool loop);
    // Frees the sound (its channels stop); their records leave at the next Update.
    void UnloadSound(const std::string& path);
    // Starts the registered sound at `path` under `id`, at `volume` when given.
    // Nothing is recorded when it gets no channel.
    void PlayChannel(int id, const std::string& path, std::optional<float> volume);
    const ChannelRecord* FindChannel(int id) const;
    void StopAllChannels();

private:
    std::unique_ptr<snd::StudioSystem> m_studio;
    snd::System* m_core = nullptr;
    int m_nextChannelId = 0;
    std::map<std::string, SoundRecord> m_sounds;
    std::map<int, ChannelRecord> m_channels;
    snd::ChannelGroup* m_channelGroup = nullptr;
    snd::OpenResult m_output = snd::OpenResult::NoAudio;
};

}  // namespace ENGINE
