#pragma once
// Our sound library: the few playback operations the audio manager needs, with
// the meaning the engine relies on, mixed by SDL2_mixer (MP3 through mpg123).
//
// Its operations are named in lower camel case (createSound, playSound,
// setPaused, ...), unlike the engine's, so that a call into the sound layer
// stands out where it is made. Results are plain, a sound or a channel comes
// back or it does not, because a caller can do nothing with a reason but go
// on without the sound.
//
// Channels: the system holds a fixed table of mixer channels. A sound started
// paused reserves a channel but is not handed to the mixer until it is
// unpaused, so nothing of it is heard early. The mixer reuses a channel number
// the moment it falls silent, so a `Channel` is a handle {slot, generation}: a
// handle whose slot has since been given to another sound is stale, answers
// "not playing" and never touches the newer sound. With every channel busy, a
// new sound takes the oldest non-looping one; with only looping sounds playing
// it gets no channel.
//
// Volumes are linear, 1.0 full; the mixer cannot amplify, so anything above 1.0
// plays at 1.0.
//
// Every call comes from the game thread; only one System may be open at a time
// (the mixer has one output device).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;

namespace ENGINE::snd {

// createSound mode bits.
enum Mode : unsigned {
    LoopOff = 0x1,        // play once
    LoopNormal = 0x2,     // repeat (endless unless setLoopCount says otherwise)
    Mode2D = 0x8,         // no position in space: true of every sound the game plays
    CreateStream = 0x80,  // decode while playing: asked for every sound, yet each is decoded whole (see Sound)
};

// How the output device was opened.
enum class OpenResult {
    Device,       // the driver SDL chose (or SDL_AUDIODRIVER named)
    DummyDriver,  // no usable device: mixing runs on SDL's dummy driver, unheard
    NoAudio,      // not even the dummy driver: sounds cannot be created
};

class System;

// A decoded sound. Owned by its System; freed by release() or when the System
// is released. The whole file is decoded when created: SDL_mixer streams only
// one piece of music at a time, and the engine plays many sounds at once.
class Sound {
public:
    Sound(System& system, Mix_Chunk* chunk, unsigned mode);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // -1 repeats without end; n >= 0 plays n extra times. Only looping sounds loop.
    void setLoopCount(int count) { m_loopCount = count; }
    // Stops every channel playing this sound and frees it; the pointer dies here.
    void release();

    bool IsLooping() const { return (m_mode & LoopNormal) != 0; }
    // The mixer's loop argument: extra plays, -1 for endless.
    int MixerLoops() const { return IsLooping() ? m_loopCount : 0; }
    Mix_Chunk* Chunk() const { return m_chunk; }

private:
    System& m_system;
    Mix_Chunk* m_chunk;
    unsigned m_mode;
    int m_loopCount = -1;
};

// The group channels are played into. The game plays every sound into one
// group and never sets anything on it, so a group holds no state.
class ChannelGroup {};

// A handle to one started sound; cheap to copy. A default handle, or one for a
// sound that got no channel, is empty: every call on it does nothing and
// isPlaying answers false. Handles must not outlive their System.
class Channel {
public:
    Channel() = default;
    Channel(System* system, int slot, std::uint32_t generation)
        : m_system(system), m_slot(slot), m_generation(generation)
    {
    }

    explicit operator bool() const { return m_system != nullptr; }

    void setVolume(float volume) const;
    void setPaused(bool paused) const;
    void stop() const;
    // True while the sound plays, paused included; false once it ended, was
    // stopped, or its channel went to another sound.
    bool isPlaying() const;
    // Silent while muted; the sound runs on and keeps its volume.
    void setMute(bool mute) const;

    // What the channel was last given, for code that inspects a channel.
    float getVolume() const;
    bool getMute() const;
    bool getPaused() const;

    int Slot() const { return m_slot; }
    std::uint32_t Generation() const { return m_generation; }

private:
    System* m_system = nullptr;
    int m_slot = -1;
    std::uint32_t m_generation = 0;
};

// The core system: the output device, the sounds and the channel table.
class System {
public:
    System() = default;
    ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // Opens the output with `maxChannels` channels. When no device can be opened
    // the dummy driver is used, so the logic and the channel table stay the same.
    OpenResult initialize(int maxChannels);
    // Why the device could not be opened (empty after OpenResult::Device).
    const std::string& OpenError() const { return m_openError; }

    ChannelGroup* createChannelGroup();
    // Decodes the file at `path` (an engine path, '\' or '/'); null when it
    // cannot be opened or decoded, or when no output is open.
    Sound* createSound(std::string_view path, unsigned mode);
    // A channel for `sound`, started unless `paused`; empty when every channel
    // holds a looping sound.
    Channel playSound(Sound* sound, ChannelGroup* group, bool paused);
    // Frees the slots of sounds that have ended.
    void update();
    // Frees every sound (their channels stop).
    void releaseAllSounds();
    // Stops everything and closes the output; the System can be opened again.
    void release();

    // On the frame clock nothing is handed to the mixer: a started sound
    // plays for its length in frames of 1/60 s (rounded up), counted by
    // advanceFrame, a looping one until it is stopped, and a paused one holds
    // what it has left. Whether a channel plays, and which channel a new sound
    // takes, then follow the frames alone, as a run without real time (the
    // match tests) needs. Sounds are still decoded, for their lengths.
    void setFrameClock(bool on) { m_frameClock = on; }
    void advanceFrame() { ++m_frame; }
    // The sound's length in frames, rounded up; 0 without a sound or an output.
    static int lengthInFrames(const Sound* sound);

private:
    friend class Channel;
    friend class Sound;

    enum class SlotState { Free, Pending, Started };
    struct Slot {
        std::uint32_t generation = 0;
        SlotState state = SlotState::Free;
        Sound* sound = nullptr;
        std::uint64_t order = 0;  // when the slot was taken; the oldest is stolen first
        float volume = 1.0f;
        bool muted = false;
        bool paused = false;
        // On the frame clock: the frame the sound ends in, and while paused
        // the frames it has left.
        std::int64_t endFrame = 0;
        std::int64_t framesLeft = 0;
    };

    Slot* _Find(int slot, std::uint32_t generation);
    const Slot* _Find(int slot, std::uint32_t generation) const;
    bool _Busy(int slot) const;
    int _TakeSlot();
    void _Start(int slot);
    void _ApplyVolume(int slot) const;
    void _Halt(int slot);
    void _ReleaseSound(Sound* sound);

    bool m_open = false;
    bool m_mixInit = false;
    bool m_dummyHint = false;
    bool m_frameClock = false;
    std::int64_t m_frame = 0;
    std::string m_openError;
    std::vector<Slot> m_slots;
    std::uint64_t m_order = 0;
    std::vector<std::unique_ptr<Sound>> m_sounds;
    std::vector<std::unique_ptr<ChannelGroup>> m_groups;
};

// The outer system the engine creates, updates once per frame and releases at
// shutdown; it owns the core system that plays the sounds.
class StudioSystem {
public:
    static std::unique_ptr<StudioSystem> create();

    OpenResult initialize(int maxChannels) { return m_core.initialize(maxChannels); }
    System* getCoreSystem() { return &m_core; }
    void update() { m_core.update(); }
    // Shutdown, before release: every sound goes.
    void unloadAll() { m_core.releaseAllSounds(); }
    void release() { m_core.release(); }

private:
    StudioSystem() = default;
    System m_core;
};

// Linear volume -> mixer volume (0..128), clipped: the mixer cannot amplify.
int ToMixerVolume(float volume);

}  // namespace ENGINE::snd
