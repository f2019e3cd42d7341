/*
 * Plays sounds through SDL_mixer from a table of slots, where a slot's index is also its mixer
 * channel number. playSound reserves a slot as Pending, _Start makes it Started, and a stop or the
 * sweep in update makes it Free again. Channel handles reach their slot through _Find, which turns
 * away those whose sound has been replaced or freed. Timing comes either from the mixer or from a
 * frame counter, and _Busy, _Start, _Halt and setPaused each branch on which one is in use.
 */
#include "engine/audio/SoundLib.h"

#include "platform/Paths.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ENGINE::snd {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kOutputChannels = 2;
// About 23 ms per mix at 44.1 kHz: short enough that a stop or a mute is heard
// within a frame or two.
constexpr int kMixSamples = 1024;

// The mixer has one output device: a second open System would share and then
// close the first one's channels.
const System* OpenSystem = nullptr;

// Opens SDL's audio and the mixer on whatever driver SDL picks now; on failure
// nothing stays open.
bool OpenOutput()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, kOutputChannels, kMixSamples) != 0) {
        // Undone so that a second attempt, on the dummy driver, starts from a closed subsystem.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

// Rounds to the nearest mixer step: 0.5 gives 64, while 0.003 gives 0.38 and so ends up silent.
int ToMixerVolume(float volume)
{
    if (!(volume > 0.0f)) return 0;  // also NaN
    if (volume >= 1.0f) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

// ---- Sound ----

Sound::Sound(System& system, Mix_Chunk* chunk, unsigned mode) : m_system(system), m_chunk(chunk), m_mode(mode) {}

Sound::~Sound() { Mix_FreeChunk(m_chunk); }

// The object is destroyed inside this call, so nothing may touch a member after it.
void Sound::release() { m_system._ReleaseSound(this); }

// ---- Channel ----

void Channel::setVolume(float volume) const
{
    if (!m_system) return;
    // The value is stored unclipped, so getVolume can return 1.5 while the mixer plays at full. A
    // Pending slot only stores it; _Start applies it.
    if (auto* slot = m_system->_Find(m_slot, m_generation)) {
        slot->volume = volume;
        if (slot->state == System::SlotState::Started) m_system->_ApplyVolume(m_slot);
    }
}

void Channel::setPaused(bool paused) const
{
    if (!m_system) return;
    auto* slot = m_system->_Find(m_slot, m_generation);
    if (!slot) return;
    // The first unpause of a reserved sound is its actual start; pausing it again before that
    // changes nothing.
    if (slot->state == System::SlotState::Pending) {
        if (!paused) m_system->_Start(m_slot);
        return;
    }
    // Repeated calls must stop here: on the frame clock a second pause would work out framesLeft
    // again from a later frame, and a second resume would push endFrame back.
    if (paused == slot->paused) return;
    slot->paused = paused;
    if (m_system->m_frameClock) {
        // A sound due to end in frame 160 and paused in frame 100 has 60 frames left; resumed in
        // frame 130 it ends in frame 190. The endless value is carried over untouched, because
        // arithmetic on it could overflow.
        constexpr std::int64_t kEndless = std::numeric_limits<std::int64_t>::max();
        const std::int64_t now = m_system->m_frame;
        if (paused)
            slot->framesLeft = slot->endFrame == kEndless ? kEndless : slot->endFrame - now;
        else
            slot->endFrame = slot->framesLeft == kEndless ? kEndless : now + slot->framesLeft;
    } else if (paused) {
        Mix_Pause(m_slot);
    } else {
        Mix_Resume(m_slot);
    }
}

void Channel::stop() const
{
    if (!m_system) return;
    if (m_system->_Find(m_slot, m_generation)) m_system->_Halt(m_slot);
}

bool Channel::isPlaying() const
{
    if (!m_system) return false;
    return m_system->_Find(m_slot, m_generation) && m_system->_Busy(m_slot);
}

void Channel::setMute(bool mute) const
{
    if (!m_system) return;
    if (auto* slot = m_system->_Find(m_slot, m_generation)) {
        slot->muted = mute;
        if (slot->state == System::SlotState::Started) m_system->_ApplyVolume(m_slot);
    }
}

float Channel::getVolume() const
{
    const auto* slot = m_system ? std::as_const(*m_system)._Find(m_slot, m_generation) : nullptr;
    return slot ? slot->volume : 0.0f;
}

bool Channel::getMute() const
{
    const auto* slot = m_system ? std::as_const(*m_system)._Find(m_slot, m_generation) : nullptr;
    return slot && slot->muted;
}

bool Channel::getPaused() const
{
    const auto* slot = m_system ? std::as_const(*m_system)._Find(m_slot, m_generation) : nullptr;
    return slot && (slot->state == System::SlotState::Pending || slot->paused);
}

// ---- System ----

System::~System() { release(); }

OpenResult System::initialize(int maxChannels)
{
    // Closes this system's own output first, so the check below can only meet another system.
    release();
    m_openError.clear();
    const size_t channels = static_cast<size_t>(std::max(maxChannels, 0));
    if (OpenSystem) {
        m_openError = "another sound system is open";
        // The table exists even without an output, but playSound gives out no slot while m_open is
        // false.
        m_slots.assign(channels, Slot{});
        return OpenResult::NoAudio;
    }
    Mix_Init(MIX_INIT_MP3);  // without mpg123 every MP3 simply fails to load
    // Tracked apart from m_open, because release must call Mix_Quit even when no output could be
    // opened.
    m_mixInit = true;

    OpenResult result = OpenResult::Device;
    if (!OpenOutput()) {
        // No sound card, or SDL_AUDIODRIVER names a driver that is not there:
        // mix into the dummy driver so everything else behaves the same.
        m_openError = SDL_GetError();
        // Override priority is needed to win over an SDL_AUDIODRIVER environment variable.
        // m_dummyHint makes release reset the hint, so a later initialize tries the real device
        // again.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        m_dummyHint = true;
        if (!OpenOutput()) {
            m_openError += std::string("; dummy driver: ") + SDL_GetError();
            m_slots.assign(channels, Slot{});
            return OpenResult::NoAudio;
        }
        result = OpenResult::DummyDriver;
    }
    m_open = true;
    OpenSystem = this;
    // One mixer channel for each slot, so that the same index serves both.
    Mix_AllocateChannels(static_cast<int>(channels));
    m_slots.assign(channels, Slot{});
    return result;
}

ChannelGroup* System::createChannelGroup()
{
    m_groups.push_back(std::make_unique<ChannelGroup>());
    return m_groups.back().get();
}

Sound* System::createSound(std::string_view path, unsigned mode)
{
    if (!m_open) return nullptr;
    // The mixer converts the samples to the output format while loading, which is why an open
    // output is required and why lengthInFrames can divide by the output's byte rate.
    Mix_Chunk* chunk = Mix_LoadWAV(platform::ToOsPath(path).c_str());
    if (!chunk) return nullptr;
    m_sounds.push_back(std::make_unique<Sound>(*this, chunk, mode));
    return m_sounds.back().get();
}

Channel System::playSound(Sound* sound, ChannelGroup* /*group*/, bool paused)
{
    if (!m_open || !sound) return {};
    const int index = _TakeSlot();
    if (index < 0) return {};

    Slot& slot = m_slots[static_cast<size_t>(index)];
    // Makes every earlier handle to this slot stale before the new sound moves in.
    slot.generation += 1;
    slot.state = SlotState::Pending;
    slot.sound = sound;
    slot.order = ++m_order;
    slot.volume = 1.0f;
    slot.muted = false;
    slot.paused = false;

    const Channel channel(this, index, slot.generation);
    if (!paused) {
        _Start(index);
        // The mixer refused the sound and _Start gave the slot back, so the caller gets an empty
        // handle.
        if (slot.state == SlotState::Free) return {};
    }
    return channel;
}

void System::update()
{
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        // Pending slots are passed over: a reserved sound keeps its slot until it is started,
        // stopped or displaced.
        if (slot.state == SlotState::Started && !_Busy(static_cast<int>(i))) {
            slot.state = SlotState::Free;
            slot.sound = nullptr;
        }
    }
}

void System::releaseAllSounds()
{
    // Channels are halted before the sounds are destroyed, or the mixer would go on reading freed
    // samples.
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].state != SlotState::Free) _Halt(static_cast<int>(i));
    m_sounds.clear();
}

// Sounds are freed while the mixer is still open, then the device closes, then the decoders. The
// flags make a repeated call harmless, as when the destructor follows an explicit release.
void System::release()
{
    releaseAllSounds();
    m_groups.clear();
    m_slots.clear();
    if (m_open) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_open = false;
        OpenSystem = nullptr;
    }
    if (m_mixInit) {
        Mix_Quit();
        m_mixInit = false;
    }
    if (m_dummyHint) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        m_dummyHint = false;
    }
}

System::Slot* System::_Find(int slot, std::uint32_t generation)
{
    return const_cast<Slot*>(std::as_const(*this)._Find(slot, generation));
}

const System::Slot* System::_Find(int slot, std::uint32_t generation) const
{
    if (slot < 0 || slot >= static_cast<int>(m_slots.size())) return nullptr;
    const Slot& s = m_slots[static_cast<size_t>(slot)];
    // Both tests are needed: _Halt frees a slot without changing its generation, so a stopped
    // sound's handle still matches by number.
    if (s.generation != generation || s.state == SlotState::Free) return nullptr;
    return &s;
}

bool System::_Busy(int slot) const
{
    const Slot& s = m_slots[static_cast<size_t>(slot)];
    switch (s.state) {
    case SlotState::Pending: return true;
    case SlotState::Started:  // a paused channel counts
        // A sound of 3 frames started in frame 10 is busy in frames 10, 11 and 12, and over in
        // frame 13.
        if (m_frameClock) return s.paused || m_frame < s.endFrame;
        return Mix_Playing(slot) != 0;
    case SlotState::Free: break;
    }
    return false;
}

// Returns a slot index, or -1 when there is none to give. The first pass asks _Busy rather than
// the state, so a slot whose sound has ended can be reused before update frees it. In the second,
// if the slots have orders 5, 2 and 9 and the one with 2 loops, the slot with 5 is taken; a
// Pending sound can be displaced too.
int System::_TakeSlot()
{
    const int count = static_cast<int>(m_slots.size());
    for (int i = 0; i < count; ++i)
        if (!_Busy(i)) return i;

    // All busy: the oldest sound that would end by itself gives way.
    int oldest = -1;
    for (int i = 0; i < count; ++i) {
        const Slot& s = m_slots[static_cast<size_t>(i)];
        if (s.sound && !s.sound->IsLooping() && (oldest < 0 || s.order < m_slots[static_cast<size_t>(oldest)].order))
            oldest = i;
    }
    if (oldest >= 0) _Halt(oldest);
    return oldest;
}

void System::_Start(int slot)
{
    Slot& s = m_slots[static_cast<size_t>(slot)];
    // Choose the clock before sounds start: one started on the mixer has no endFrame to count
    // towards.
    if (m_frameClock) {
        const int loops = s.sound->MixerLoops();
        const std::int64_t length = lengthInFrames(s.sound);
        // The first play is added to the extra ones: 90 frames with a loop count of 2 last 270
        // frames.
        s.endFrame = loops < 0 ? std::numeric_limits<std::int64_t>::max() : m_frame + length * (loops + 1);
        s.state = SlotState::Started;
        s.paused = false;
        return;
    }
    _ApplyVolume(slot);  // before the mixer sees the sound, so it starts at its volume
    // The slot is named explicitly instead of letting the mixer pick a free channel, which would
    // break the match between table and mixer.
    if (Mix_PlayChannel(slot, s.sound->Chunk(), s.sound->MixerLoops()) < 0) {
        s.state = SlotState::Free;
        s.sound = nullptr;
        return;
    }
    s.state = SlotState::Started;
    s.paused = false;
}

void System::_ApplyVolume(int slot) const
{
    const Slot& s = m_slots[static_cast<size_t>(slot)];
    // Muting leaves the stored volume alone, so unmuting needs nothing but another call here.
    Mix_Volume(slot, s.muted ? 0 : ToMixerVolume(s.volume));
}

void System::_Halt(int slot)
{
    Slot& s = m_slots[static_cast<size_t>(slot)];
    // A Pending sound was never given to the mixer, nor was one on the frame clock, so there is
    // nothing to halt for them.
    if (s.state == SlotState::Started && !m_frameClock) Mix_HaltChannel(slot);
    s.state = SlotState::Free;
    s.sound = nullptr;
}

void System::_ReleaseSound(Sound* sound)
{
    // Slots let go of the sound first, since erasing it below frees the samples they play.
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].sound == sound) _Halt(static_cast<int>(i));
    const auto it = std::find_if(m_sounds.begin(), m_sounds.end(), [&](const auto& s) { return s.get() == sound; });
    if (it != m_sounds.end()) m_sounds.erase(it);  // destroys the sound
}

int System::lengthInFrames(const Sound* sound)
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (!sound || !sound->Chunk() || !Mix_QuerySpec(&frequency, &format, &channels)) return 0;
    // At 44100 Hz, two channels and 16 bits this is 176400 bytes per second.
    const std::uint64_t bytesPerSecond =
        std::uint64_t(frequency) * std::uint64_t(channels) * std::uint64_t(SDL_AUDIO_BITSIZE(format) / 8);
    if (bytesPerSecond == 0) return 0;
    // Kept in 64 bits because 60 times the byte count passes 32 bits at about 71 MB. At 176400
    // bytes per second, 100000 bytes scale to 6000000, or 34.01 frames, which rounds up to 35.
    const std::uint64_t scaled = std::uint64_t(sound->Chunk()->alen) * 60u;
    return static_cast<int>((scaled + bytesPerSecond - 1) / bytesPerSecond);
}

// ---- StudioSystem ----

std::unique_ptr<StudioSystem> StudioSystem::create() { return std::unique_ptr<StudioSystem>(new StudioSystem()); }

}  // namespace ENGINE::snd
