#pragma once
// The headless match: the real engine members that gameplay uses (entities and
// pools, serializer, file index, resources, physics, audio), run without a
// window or GL, frame by frame in the shell's order, on a clock that never
// waits. Textures are registered by name only, sounds play on a frame clock
// (a sound lasts its length in frames), so a run is deterministic: the same
// seed and input give the same frames, which the per-frame digest shows.
//
// One harness at a time. It starts from empty pools and program-start
// globals, and leaves nothing behind: entities, resources, the engine and the
// game's globals all go with it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/ManualClock.h"

namespace ENGINE {
class AudioSystem;
class CoreEngine;
class Entity;
class EntityManager;
}  // namespace ENGINE

namespace testsupport {

// A scene of the tests: entity 0 the camera (zoom 5), entity 1 a static AABB
// tagged "Ground", 17.8 wide and 1 high, with its top at y 3.5.
inline constexpr const char* kMatchTestScene = "tests\\support\\game\\MatchHarness.json";

struct SoundEvent {
    int frame;  // 0 before the first Run
    std::string name;
    int id;
    bool operator==(const SoundEvent&) const = default;
};

class MatchHarness {
public:
    // Textures are registered by name only, unless the caller has made a GL
    // context current and asks for them decoded (a benchmark that draws).
    enum class Textures { NameOnly, Decoded };
    explicit MatchHarness(std::uint32_t seed = 1, Textures textures = Textures::NameOnly);
    ~MatchHarness();
    MatchHarness(const MatchHarness&) = delete;
    MatchHarness& operator=(const MatchHarness&) = delete;

    // Reads a scene file into entities 0, 1, 2, ... as a scene change would.
    bool LoadScene(const std::string& path = kMatchTestScene);

    using Callback = std::function<void()>;
    // Frames in the shell's order: the clock moves 1/60 s (nothing waits), the
    // key tables move (previous = current, current = the scripted keys),
    // physics steps once, the GL-free part of the draw pass runs, audio
    // updates; then update and lateUpdate (the game state's callbacks). Frame
    // 1 is the first frame after the caller's Init.
    void Run(int frames, const Callback& update = {}, const Callback& lateUpdate = {});

    // Scripted keys by virtual-key code, from the next frame on: Press is down
    // for one frame, Hold stays down until Release.
    void Press(int vk);
    void Hold(int vk);
    void Release(int vk);

    // Frames run so far.
    int Frame() const { return m_frame; }
    // One hash per frame run: every active entity's id, name, tag, position,
    // velocity, texture and animator frame, and the sounds started in it.
    const std::vector<std::uint64_t>& Digests() const { return m_digests; }
    // Off: frames run without their hash (a benchmark times the frame alone).
    void RecordDigests(bool record) { m_recordDigests = record; }
    // Every PlaySound so far, in order.
    const std::vector<SoundEvent>& Sounds() const { return m_sounds; }
    // The names of the sounds started in one frame.
    std::vector<std::string> SoundsIn(int frame) const;
    // The thread CPU time of the last frame's physics step, for benchmarks
    // that set it beside the whole frame.
    std::int64_t LastPhysicsNs() const { return m_lastPhysicsNs; }

    ENGINE::CoreEngine& Engine() { return *m_engine; }
    ENGINE::EntityManager& Entities();
    ENGINE::AudioSystem& Audio();

private:
    std::uint64_t Digest() const;
    void MoveKeyTables();

    ENGINE::CoreEngine* m_engine = nullptr;
    ManualClock m_clock;
    int m_frame = 0;
    bool m_recordDigests = true;
    std::int64_t m_lastPhysicsNs = 0;
    std::vector<std::uint64_t> m_digests;
    std::vector<SoundEvent> m_sounds;
    std::vector<int> m_held;
    std::vector<int> m_pressed;
};

}  // namespace testsupport
