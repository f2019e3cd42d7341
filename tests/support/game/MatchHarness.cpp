/*
 * Runs gameplay without a window by building the engine from nothing, feeding it a hand-moved
 * clock and scripted keys, and tearing it all down again. Run is the centre: each frame moves time
 * and the key tables, steps physics, sprites and audio, calls the test's callbacks, then hashes
 * the outcome. Sounds reach m_sounds through an observer that stamps them with the frame number,
 * and Digest reads them back from there. The engine, the random generator and the game's globals
 * are shared by the process, so constructor and destructor both reset them.
 */
#include "support/game/MatchHarness.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "engine/audio/AudioSystem.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EngineLog.h"
#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicSystem.h"
#include "engine/scene/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Serializer.h"
#include "game/common/Random.h"
#include "game/match/GameSettings.h"
#include "game/match/MatchGlobals.h"

namespace testsupport {

namespace {

// A sixtieth of a second rounded up to whole nanoseconds: 60 frames make 1,000,000,020 ns.
constexpr std::int64_t kFrameNs = 16666667;
// The calendar the game's clock reseeds read: fixed, moving with the frames.
constexpr std::int64_t kEpochSeconds = 1700000000;
// Lets HarnessSeconds, a plain function with no object, find the frame count of the live harness.
const MatchHarness* g_running = nullptr;

// Counts only time this thread spends on a processor, so waiting or being preempted does not
// inflate the physics figure.
std::int64_t ThreadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Whole seconds by integer division: frames 0 to 59 give the epoch itself, frame 60 gives one
// more, frame 150 two more.
std::int64_t HarnessSeconds() { return kEpochSeconds + (g_running ? g_running->Frame() / 60 : 0); }

// FNV-1a, over the bytes of each value in turn.
class Hasher {
public:
    void Bytes(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) m_hash = (m_hash ^ bytes[i]) * 1099511628211ull;
    }
    // Hashes the object's raw bytes, so pass plain numbers: padding or pointers would bring in
    // bytes that can differ between equal runs.
    template <class T>
    void Value(const T& value)
    {
        Bytes(&value, sizeof value);
    }
    // The length goes in first so that neighbouring strings keep their borders: "ab" then "c"
    // hashes differently from "a" then "bc".
    void Text(const std::string& text)
    {
        Value(text.size());
        Bytes(text.data(), text.size());
    }
    std::uint64_t Result() const { return m_hash; }

private:
    std::uint64_t m_hash = 14695981039346656037ull;
};

// The state a run starts from and leaves: what a fresh program has.
void ResetProgramGlobals()
{
    GAME::ResetMatchGlobals();
    GAME::GameSettings::DestroyInstance();
    GAME::WinnerName = "Dodo";
    ENGINE::ResetTagList();
}

}  // namespace

// Clears what earlier tests left before making a new engine. The manual clock is set before the
// engine's time starts, and the name-only choice is made before textures are preloaded, since each
// later step works from the earlier one.
MatchHarness::MatchHarness(std::uint32_t seed, Textures textures)
{
    ENGINE::CoreEngine::DestroyEngine();
    ENGINE::ResourceManager::DestroyInstance();  // a registry left by tests without an engine
    ResetProgramGlobals();
    ENGINE::EngineLog.clear();
    g_running = this;
    GAME::SetRandomClock(HarnessSeconds);
    GAME::SeedRandom(seed);

    m_engine = ENGINE::CoreEngine::GetEngine();
    m_engine->m_engineTime->SetClock(m_clock);
    m_engine->m_engineTime->Start();
    ENGINE::ResourceManager::GetInstance()->SetNameOnly(textures == Textures::NameOnly);
    ENGINE::GraphicManager::PreloadTextures();
    m_engine->m_audioSystem->CreateAudioManager();
    m_engine->m_audioSystem->AudioMgr->UseFrameClock(true);
    m_engine->m_audioSystem->SetPlayObserver([this](const std::string& name, int id) {
        m_sounds.push_back({m_frame, name, id});
    });
    ENGINE::SceneManager::GetSceneMgr()->PlayState = ENGINE::PLAYING;
    // Clears both halves, current and previous, so no key appears held or just released on the
    // first frame.
    std::memset(m_engine->m_inputSystem->GetKeyState(), 0, 2 * ENGINE::InputSystem::KeyCount);
}

// Entities are deleted while their engine still exists. The observer holds this harness's pointer,
// so it is removed before the audio manager and engine go.
MatchHarness::~MatchHarness()
{
    ENGINE::EntityManager& entities = Entities();
    for (ENGINE::Entity& entity : entities.GetEntities())
        if (entity.IsActive()) entities.DeleteEntity(&entity);
    m_engine->m_audioSystem->SetPlayObserver({});
    m_engine->m_audioSystem->ReleaseAudioManager();
    ENGINE::CoreEngine::DestroyEngine();  // the name-only registry goes with it
    ResetProgramGlobals();
    GAME::SetRandomClock(nullptr);
    GAME::SeedRandom(1);
    g_running = nullptr;
}

ENGINE::EntityManager& MatchHarness::Entities() { return *m_engine->m_entityManager; }

ENGINE::AudioSystem& MatchHarness::Audio() { return *m_engine->m_audioSystem; }

// Splits the path at the last separator of either kind: "tests\\support\\game\\MatchHarness.json"
// gives the file "MatchHarness.json" and the scene name "MatchHarness". A file without a dot keeps
// its whole name.
bool MatchHarness::LoadScene(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string name = file.substr(0, file.rfind('.'));
    ENGINE::Scene scene(name, path, file, 0);
    return ENGINE::Serializer::GetInstance()->_LoadScene(scene);
}

void MatchHarness::Press(int vk) { m_pressed.push_back(vk); }

void MatchHarness::Hold(int vk)
{
    if (std::find(m_held.begin(), m_held.end(), vk) == m_held.end()) m_held.push_back(vk);
}

void MatchHarness::Release(int vk) { std::erase(m_held, vk); }

// The copy to the previous half must come before the clear. A key pressed for frame 5 is down in
// the current half there, and in frame 6 only in the previous half, which makes the release edge.
// Codes outside the table are ignored.
void MatchHarness::MoveKeyTables()
{
    constexpr int kKeys = ENGINE::InputSystem::KeyCount;
    std::uint8_t* keys = m_engine->m_inputSystem->GetKeyState();
    std::memcpy(keys + kKeys, keys, kKeys);
    std::memset(keys, 0, kKeys);
    for (const int vk : m_held)
        if (vk >= 0 && vk < kKeys) keys[vk] = 0x80;
    for (const int vk : m_pressed)
        if (vk >= 0 && vk < kKeys) keys[vk] = 0x80;
    m_pressed.clear();
}

void MatchHarness::Run(int frames, const Callback& update, const Callback& lateUpdate)
{
    for (int i = 0; i < frames; ++i) {
        // Counted first, so sounds started in this frame and the calendar clock both see its
        // number.
        ++m_frame;
        m_clock.Advance(kFrameNs);
        m_engine->m_engineTime->TickFrame();
        MoveKeyTables();
        // As the scene update: a paused scene does not step (the pause menu
        // steps it itself).
        if (ENGINE::SceneManager::GetSceneMgr()->PlayState == ENGINE::PLAYING) {
            // Skipped while paused, so m_lastPhysicsNs then keeps the time of the last step that
            // ran.
            const std::int64_t physicsStart = ThreadCpuNs();
            m_engine->m_physicSystem->Update();
            m_lastPhysicsNs = ThreadCpuNs() - physicsStart;
        }
        ENGINE::GraphicManager::AdvanceSprites(m_engine->m_entityManager.get(),
                                               ENGINE::SceneManager::GetSceneMgr()->PlayState);
        m_engine->m_audioSystem->AudioMgr->AdvanceFrameClock();
        m_engine->m_audioSystem->AudioMgr->Update();
        if (update) update();
        if (lateUpdate) lateUpdate();
        // Taken last, so the hash includes what both callbacks changed.
        if (m_recordDigests) m_digests.push_back(Digest());
    }
}

std::vector<std::string> MatchHarness::SoundsIn(int frame) const
{
    std::vector<std::string> names;
    for (const SoundEvent& sound : m_sounds)
        if (sound.frame == frame) names.push_back(sound.name);
    return names;
}

// Entities are hashed in the manager's order and absent components add nothing. State left out
// here, such as an entity's rotation, can differ without changing the digest.
std::uint64_t MatchHarness::Digest() const
{
    Hasher hash;
    for (const ENGINE::Entity& entity : m_engine->m_entityManager->GetEntities()) {
        if (!entity.IsActive()) continue;
        hash.Value(entity.GetId());
        hash.Text(entity.GetName());
        hash.Text(entity.GetTag());
        if (const ENGINE::ECSTransform* t = entity.GetTransform()) {
            const ENGINE::Vector2D p = t->GetPosition();
            hash.Value(p.X);
            hash.Value(p.Y);
            hash.Value(p.Z);
        }
        if (const ENGINE::ECSRigidBody* body = entity.GetRigidBody()) {
            const ENGINE::Vector2D v = body->GetVelocity();
            hash.Value(v.X);
            hash.Value(v.Y);
        }
        if (const ENGINE::ECSGraphics* graphics = entity.GetGraphics()) hash.Text(graphics->GetTexName());
        if (const ENGINE::ECSAnimator* animator = entity.GetAnimator()) hash.Value(animator->GetFrameCounter());
    }
    for (const SoundEvent& sound : m_sounds) {
        if (sound.frame != m_frame) continue;
        hash.Text(sound.name);
        hash.Value(sound.id);
    }
    return hash.Result();
}

}  // namespace testsupport
