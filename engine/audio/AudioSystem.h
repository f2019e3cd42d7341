#pragma once
// The audio facade the game states, gameplay and scripts call. Sounds are named
// by event name ("SFX_E_Sheep1", "SFX_N_KTK Sound effects_Jump1"): the file is
// always "Assets/Audio/" + name + ".mp3", and the name's prefix before its first
// underscore picks the volume category. A name that could reach outside that
// folder (a separator or "..") is refused with a log line.
//
// Channel ids come from one counter that only grows; PlaySound uses one up even
// when nothing plays. Every operation is safe before CreateAudioManager and
// after ReleaseAudioManager: it logs or answers false and does nothing.
#include "engine/audio/AudioManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ENGINE {

class AudioSystem {
public:
    AudioSystem() = default;
    ~AudioSystem() = default;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Engine start-up: opens the sound systems with 32 channels (the dummy driver
    // when there is no device). Engine shutdown: unloads and frees everything.
    void CreateAudioManager();
    void ReleaseAudioManager();

    void LoadSound(const std::string& name, bool loop);
    void UnloadSound(const std::string& name);
    // Returns the new channel id; `volume` is accepted and not used (category
    // volumes apply instead). -1 without an audio manager.
    int PlaySound(const std::string& name, float volume = 1.0f);
    void StopChannel(int id);
    void StopAllChannel();
    // `db` in decibels: the channel plays at dbToVolume(db), 1.0 at most.
    void SetChannelVolume(int id, float db);
    bool IsPlaying(int id) const;

    // Told of every PlaySound, after it: the name and the channel id it
    // returned (an id no channel carries when nothing played). One observer; an
    // empty function removes it. For tools that log what a run played.
    using PlayObserver = std::function<void(const std::string& name, int id)>;
    void SetPlayObserver(PlayObserver observer) { m_playObserver = std::move(observer); }

    static float dbToVolume(float db);
    static float VolumeTodb(float volume);

    // "Music" 0, "SFX" 1, else 2; the prefix before the first underscore must
    // match exactly.
    static SoundCategory CategoryOf(std::string_view name);
    // "Assets/Audio/" + name + ".mp3", or nothing (and a log line naming
    // `caller`) for a name that is not a plain file name.
    static std::optional<std::string> SoundPath(std::string_view name, std::string_view caller);

    float m_sfxVolume = 1.0f;    // given to SFX channels when they start
    float m_musicVolume = 1.0f;  // given to Music channels when they start
    std::unique_ptr<AudioManager> AudioMgr;

private:
    int Play(const std::string& name);

    PlayObserver m_playObserver;
};

}  // namespace ENGINE
