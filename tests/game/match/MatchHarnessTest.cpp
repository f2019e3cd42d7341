// The headless match itself: runs replay exactly, and what it runs behaves as
// the engine does in the game (physics, sprite sheets, sounds).
#include "support/game/MatchHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EngineLog.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/ResourceManager.h"
#include "game/common/EntityHelpers.h"
#include "game/common/Random.h"
#include "game/match/MatchGlobals.h"
#include "support/GlScene.h"

using namespace ENGINE;
using testsupport::MatchHarness;

namespace {

// Checks the harness against itself and against the real draw pass: equal runs must give equal
// digests, and keys, sounds and sprite sheets must change in the exact frame expected. A test
// queues input or starts sounds, then Run calls its callback once per frame, which is where most
// of the observations are made. A harness sets up engine-wide state and clears it when destroyed,
// so two of them are used one after the other.
constexpr int VK_LEFT_KEY = 0x25;

// A small game: bodies dropped at random spots onto the ground, pushed left
// while a key is held, each drop with a random one of five sounds.
std::vector<std::uint64_t> PlayScript(std::uint32_t seed, int frames)
{
    // The seed goes to the harness, and all random choices below come from GAME::Rand, so seed and
    // frame count fix the whole run.
    MatchHarness match(seed);
    EXPECT_TRUE(match.LoadScene());
    InputSystem& input = *match.Engine().m_inputSystem;
    std::vector<Entity*> bodies;
    match.Run(frames, [&] {
        // The key goes down at frames 20, 120 and so on and up 40 frames later, which gives six
        // pushes in 600 frames.
        if (match.Frame() % 100 == 20) match.Hold(VK_LEFT_KEY);
        if (match.Frame() % 100 == 60) match.Release(VK_LEFT_KEY);
        // The draw stands first in the condition, so it is made in each frame even once 40 bodies
        // exist, and the random sequence does not depend on the count.
        if (GAME::Rand() % 15 == 0 && bodies.size() < 40) {
            Entity* body = GAME::CreatePrefabEntity("JumpDustPrefab");
            match.Engine().m_entityManager->_CreateComponent(body, ComponentType::COLLIDER);
            body->GetCollider()->SetWidth(0.5f);
            body->GetCollider()->SetColliderType(ColliderType::Circle);
            body->GetRigidBody()->SetDynamic(true);
            body->GetRigidBody()->SetGravity(true);
            // A draw of 0 to 15 becomes a whole X from -8 to 7. Y grows downward, so -4 is above
            // the ground.
            body->GetTransform()->SetPosition(float(GAME::Rand() % 16) - 8.0f, -4.0f, 0.0f);
            match.Audio().PlaySound("SFX_N_KTK_Footsteps" + std::to_string(GAME::Rand() % 5 + 1));
            bodies.push_back(body);
        }
        // Runs after the drop, so a body made in this frame is pushed in it too.
        if (input.IsKeyHeld(VK_LEFT_KEY))
            for (Entity* body : bodies) body->GetRigidBody()->SetVelX(-1.0f);
    });
    // Returned by value, since the harness is destroyed on leaving.
    return match.Digests();
}

}  // namespace

TEST(MatchHarness, OneScriptAndSeedGiveTheSameFramesAndAnotherSeedOthers)
{
    const std::vector<std::uint64_t> first = PlayScript(11, 600);
    // One digest per frame. Without this, two empty lists would compare equal and prove nothing.
    ASSERT_EQ(first.size(), 600u);
    EXPECT_EQ(PlayScript(11, 600), first);
    // Guards against digests that do not depend on what happens in the run.
    EXPECT_NE(PlayScript(12, 600), first);
}

TEST(MatchHarness, AFallingBodyGainsOneStepOfGravityInFrameOne)
{
    MatchHarness match;
    Entity* body = GAME::CreateEntityWith({ComponentType::TRANSFORM, ComponentType::COLLIDER});
    body->GetRigidBody()->SetDynamic(true);
    body->GetRigidBody()->SetGravity(true);
    match.Run(1);
    // The body starts at rest and runs a single frame, so its velocity is exactly one step's gain.
    EXPECT_FLOAT_EQ(body->GetRigidBody()->GetVelY(), 0.16185853f);
}

TEST(MatchHarness, StartsFromAFreshProgramAndLeavesNothingBehind)
{
    {
        // The inner block destroys this harness before the checks that follow it. The two globals
        // are changed on purpose so their reset can be seen.
        MatchHarness match;
        ASSERT_TRUE(match.LoadScene());
        GAME::InputFrozen = true;
        GAME::ScorerEntityId = 3;
        match.Audio().PlaySound("Music_Forest");
        match.Run(3);
        EXPECT_EQ(match.Frame(), 3);
        EXPECT_NE(ResourceManager::GetInstance()->Peek("Forest_Ground"), nullptr) << "registered by name";
    }
    // Asks for an engine without creating one, so null means the old one is gone.
    EXPECT_EQ(CoreEngine::Existing(), nullptr);
    EXPECT_EQ(ResourceManager::GetInstance()->Size(), 0u);
    EXPECT_FALSE(GAME::InputFrozen);
    EXPECT_EQ(GAME::ScorerEntityId, 0);

    MatchHarness again;
    int active = 0;
    for (const Entity& entity : again.Entities().GetEntities()) active += entity.IsActive();
    // Nothing is active before the first Run; the main camera in slot 0 is there once a frame has
    // run, as the last test checks.
    EXPECT_EQ(active, 0);
    EXPECT_EQ(again.Frame(), 0);
}

TEST(MatchHarness, ScriptedKeysArePressedHeldAndReleasedFromTheNextFrame)
{
    MatchHarness match;
    InputSystem& input = *match.Engine().m_inputSystem;
    // Windows virtual key codes for letters equal their uppercase ASCII codes.
    const int A = 'A';
    const int B = 'B';
    struct Seen {
        bool triggered, held, released;
    };
    // Indexed by frame, then by key: seen[2][1] is key B in frame 3.
    std::vector<std::array<Seen, 2>> seen;
    match.Press(A);
    match.Hold(B);
    const auto look = [&] {
        seen.push_back({Seen{input.IsKeyTriggered(A), input.IsKeyHeld(A), input.IsKeyReleased(A)},
                        Seen{input.IsKeyTriggered(B), input.IsKeyHeld(B), input.IsKeyReleased(B)}});
    };
    match.Run(2, look);
    // Queued between two runs, so it takes effect in the next frame, the third.
    match.Release(B);
    match.Run(2, look);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[0][0].triggered);  // A pressed in frame 1
    EXPECT_TRUE(seen[1][0].released);   // and up again in frame 2
    EXPECT_TRUE(seen[0][1].triggered);  // B down in frame 1
    EXPECT_TRUE(seen[1][1].held);       // held in frame 2
    EXPECT_TRUE(seen[2][1].released);   // released in frame 3
    EXPECT_FALSE(seen[3][1].held || seen[3][1].released || seen[3][0].triggered);
}

TEST(MatchHarness, SoundsPlayForTheirLengthInFramesAndLoopsUntilStopped)
{
    MatchHarness match;
    AudioSystem& audio = match.Audio();
    int effect = -1;
    int loop = -1;
    std::vector<bool> effectPlaying;
    match.Run(1, [&] {
        effect = audio.PlaySound("SFX_N_KTK Sound effects_Jump1");
        // The flag makes this sound loop and has to be set by loading before the play call; the
        // effect above is played without a load call.
        audio.LoadSound("SFX_E_Forest", true);
        loop = audio.PlaySound("SFX_E_Forest");
    });
    const int frames = audio.AudioMgr->LengthInFrames("Assets/Audio/SFX_N_KTK Sound effects_Jump1.mp3");
    // 0.32 s of sound, give or take the encoder's padding.
    EXPECT_GE(frames, 19);
    EXPECT_LE(frames, 24);
    // Frame 1 is already over, so these 60 samples cover frames 2 to 61, which is why the loop
    // subtracts 2 for its index.
    match.Run(60, [&] { effectPlaying.push_back(audio.IsPlaying(effect)); });
    // Started in frame 1, the sound plays in frames 1 to `frames`.
    for (int frame = 2; frame <= 61; ++frame) EXPECT_EQ(effectPlaying[size_t(frame - 2)], frame <= frames) << frame;
    EXPECT_TRUE(audio.IsPlaying(loop));

    // Emptied first, so the comparison can demand this one message and no other. The effect has
    // ended by now, so its channel is no longer found.
    EngineLog.clear();
    audio.StopChannel(effect);
    EXPECT_EQ(EngineLog, (std::vector<std::string>{"Channel not found."}));
    audio.StopChannel(loop);
    // The stop is checked after one more frame, which is frame 62.
    match.Run(1);
    EXPECT_FALSE(audio.IsPlaying(loop));

    // A new sound takes a channel the ended ones freed; ids only grow.
    match.Run(1, [&] { EXPECT_GT(audio.PlaySound("SFX_N_KTK Sound effects_Jump1"), loop); });
    EXPECT_EQ(match.Sounds().size(), 3u);
    // Frames so far are 1 + 60 + 1, so the third sound starts in frame 63. Loading the loop added
    // no entry of its own.
    EXPECT_EQ(match.Sounds()[2].frame, 63);
}

TEST(MatchHarness, SheetsAdvanceAsUnderTheRealDrawPass)
{
    // The same two sheets (one looping, one playing once) drawn by the game's
    // draw pass with GL, and run through the harness without.
    const auto setUp = [](Entity& entity, bool loop) {
        ECSAnimator& animator = *entity.GetAnimator();
        // Two by four cells less one missing leaves seven pictures, so the end of the sheet falls
        // inside its last row or column.
        animator.SetHeight(2);
        animator.SetWidth(4);
        animator.SetMissingFrames(1);
        animator.SetTime(0.05f);
        animator.SetLoop(loop);
    };
    using Frame = std::array<float, 9>;  // frame counter and texture coordinates
    const auto record = [](const Entity& entity) {
        const ECSAnimator& animator = *entity.GetAnimator();
        Frame frame{float(animator.GetFrameCounter())};
        for (size_t i = 0; i < 8; ++i) frame[i + 1] = animator.GetTexCoords()[i];
        return frame;
    };

    // Kept outside the block, so the GL scene is gone before the harness starts its own engine.
    std::vector<Frame> drawn;
    {
        testsupport::GlScene scene;
        scene.AddSolidTexture("Sheet", 255, 0, 0);
        for (const bool loop : {true, false}) {
            Entity& sprite = scene.AddSprite("Sheet", 0.0f, 0.0f, 1.0f, 1.0f);
            scene.entities._CreateComponent(&sprite, ComponentType::ANIMATION);
            setUp(sprite, loop);
        }
        for (int frame = 0; frame < 60; ++frame) {
            scene.Frame();
            // Looping sheet first, then the one that plays once; the harness run below records in
            // the same order, as the two lists are compared entry by entry.
            drawn.push_back(record(scene.entities.GetEntities()[1]));
            drawn.push_back(record(scene.entities.GetEntities()[2]));
        }
    }

    std::vector<Frame> stepped;
    MatchHarness match;
    ASSERT_TRUE(match.LoadScene());  // entity 1 is the ground: two sheets after it
    std::vector<Entity*> sheets;
    for (const bool loop : {true, false}) {
        Entity* sprite =
            GAME::CreateEntityWith({ComponentType::TRANSFORM, ComponentType::GRAPHICS, ComponentType::ANIMATION});
        sprite->GetGraphics()->SetTexture("Sheet");
        setUp(*sprite, loop);
        sheets.push_back(sprite);
    }
    match.Run(60, [&] {
        stepped.push_back(record(*sheets[0]));
        stepped.push_back(record(*sheets[1]));
    });
    // An exact comparison of 120 records, so a sheet that advances one frame early or late fails.
    EXPECT_EQ(stepped, drawn);
    // Two runs in which nothing moves would also be equal.
    EXPECT_TRUE(std::any_of(stepped.begin(), stepped.end(), [](const Frame& f) { return f[0] > 0.0f; }))
        << "the sheets moved";
}

TEST(MatchHarness, EntityZeroIsKeptAsTheMainCamera)
{
    MatchHarness match;
    // No scene is loaded: the camera must come from the harness itself, within one frame.
    match.Run(1);
    const Entity& camera = *match.Entities().GetEntity(0);
    EXPECT_TRUE(camera.IsActive());
    EXPECT_EQ(camera.GetName(), "Main Camera");
    EXPECT_NE(camera.GetCamera(), nullptr);
}
