// A whole match on the headless harness, as an arena runs it: the intro, the
// hat, points, round resets, the end and its hand-over, the shortcuts, the
// Forest arena itself, and a replay check.
#include "game/common/EntityQueries.h"
#include "game/match/ArenaMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/EngineLog.h"
#include "engine/core/FileSystem.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/input/ControllerSystem.h"
#include "engine/input/ControlScheme.h"
#include "engine/scene/ResourceManager.h"
#include "engine/scene/Serializer.h"
#include "game/birds/CharacterClass.h"
#include "game/common/AnimationStateMachine.h"
#include "game/common/EntityHelpers.h"
#include "game/match/GameHud.h"
#include "game/match/GameSettings.h"
#include "game/match/MatchController.h"
#include "game/match/MatchGlobals.h"
#include "game/match/Player.h"
#include "platform/Files.h"
#include "support/game/ArenaFixture.h"
#include "support/game/MatchHarness.h"
#include "support/TempAssetTree.h"

using namespace ENGINE;
using hazardtest::CountNamed;
using testsupport::MatchHarness;

namespace {

constexpr const char* kTestScene = "tests\\game\\match\\MatchTestScene.json";
constexpr const char* kForestScene = "Assets\\Scene\\Forest4P.json";

// On the test scene player 1 rests under the hat: the hat becomes takeable
// in frame 62 (61 increments pass the 1.0 s limit) and is taken in frame 63;
// 540 carrying frames are 8.99964 s, not above 9.0, so the point comes in the
// 541st; the round pause of 4.0 s is 241 frames.
constexpr int kHatTakeable = 62;
constexpr int kHatTaken = 63;
constexpr int kFirstPoint = kHatTaken + 540;
constexpr int kRoundPause = 241;

Vector2D PositionOf(const Entity* e) { return e->GetTransform()->GetPosition(); }

class ArenaMatchTest : public ::testing::Test {
protected:
    void Start(const char* scene = kTestScene, int players = 2,
               std::initializer_list<const char*> birds = {"Dodo", "Kiwi"})
    {
        ASSERT_TRUE(harness.LoadScene(scene));
        hazardtest::SeatBirds(players, birds);
        arena.Init([this] { ++matchEnds; });
    }
    void TearDown() override { arena.Free(); }

    void Run(int frames, const std::function<void()>& each = {}) { hazardtest::RunArena(harness, arena, frames, each); }
    void RunTo(int frame, const std::function<void()>& each = {}) { Run(frame - harness.Frame(), each); }

    GAME::Player& Seat(int i) const { return *arena.Players()[size_t(i)]; }
    Entity* Bird(int i) const { return Seat(i).m_character->GetEntity(); }
    GAME::MatchController& Match() const { return *arena.Match(); }

    MatchHarness harness;
    int matchEnds = 0;  // calls of the hook the arena state would hand in
    GAME::ArenaMatch arena = GAME::ArenaMatch::Forest();
};

TEST_F(ArenaMatchTest, IntroFreezesInputThroughReadyAndRumble)
{
    Start();
    GAME::MatchController& match = Match();
    for (int frame = 1; frame <= 172; ++frame) {
        Run(1);
        SCOPED_TRACE(frame);
        EXPECT_EQ(GAME::InputFrozen, frame <= 170);
        const bool ready = frame <= 121, rumble = frame >= 122 && frame <= 170;
        EXPECT_EQ(PositionOf(match.m_readyText).X == 0.0f, ready);
        EXPECT_EQ(PositionOf(match.m_rumbleText).X == 0.0f, rumble);
        if (ready) {
            EXPECT_TRUE(Seat(0).m_character->m_animationFrozen);
            EXPECT_EQ(Seat(0).m_character->m_animation.CurrentIndex(), GAME::StateIndex::Idle);
        } else {
            EXPECT_FALSE(Seat(0).m_character->m_animationFrozen);
        }
    }
}

TEST_F(ArenaMatchTest, InputDrivesTheBirdFromTheFirstFrameAfterTheIntro)
{
    Start();
    const std::uint8_t right = ActionKey(0, InputAction::Right);
    harness.Hold(right);
    RunTo(170);
    EXPECT_EQ(Bird(0)->GetRigidBody()->GetVelX(), 0.0f);
    Run(1);
    EXPECT_GT(Bird(0)->GetRigidBody()->GetVelX(), 0.0f);
}

TEST_F(ArenaMatchTest, TheHatIsTakenScoredAndMadeAgainForTheNextRound)
{
    Start();
    testing::internal::CaptureStdout();
    RunTo(kHatTakeable - 1);
    EXPECT_EQ(arena.Hat()->GetTag(), "GT_Hat_Invul");
    EXPECT_EQ(CountNamed("TipareSpark"), 2);
    Run(1);
    EXPECT_EQ(arena.Hat()->GetTag(), "GT_Hat");
    Run(1);
    EXPECT_EQ(Bird(0)->GetTag(), "GT_Player_Hat");
    EXPECT_TRUE(Seat(0).m_character->m_hasHat);
    EXPECT_EQ(CountNamed("TipareSpark"), 0);
    EXPECT_TRUE(GAME::SparklesRemoved);

    RunTo(kFirstPoint - 1);
    EXPECT_EQ(Seat(0).m_points, 0);
    EXPECT_EQ(GAME::FindEntityByTag("GT_UI")->GetGraphics()->GetTexName(), "Indicator_P1_Hat_4");
    Run(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Dodo scored 1\n");
    EXPECT_EQ(Seat(0).m_points, 1);
    EXPECT_TRUE(Match().m_pointShown);
    EXPECT_TRUE(GAME::InputFrozen);
    EXPECT_EQ(arena.Hud()->m_bannerText, "Dodo");
    EXPECT_TRUE(arena.Hud()->m_bannerFlag);
    EXPECT_EQ(arena.Hud()->m_indicators[0]->GetGraphics()->GetTexName(), "Indicator_P1_Hat_5");
    EXPECT_EQ(GAME::ScorerEntityId, Bird(0)->GetId());

    // Player 2 walks away from its spawn meanwhile; the reset puts it back.
    Bird(1)->GetTransform()->SetPosX(-3.0f);
    RunTo(kFirstPoint + kRoundPause - 1);
    EXPECT_TRUE(Match().m_pointShown);
    EXPECT_EQ(CountNamed("Tipare"), 0);
    Run(1);
    EXPECT_FALSE(Match().m_pointShown);
    EXPECT_FALSE(GAME::SparklesRemoved);
    EXPECT_EQ(arena.Hud()->m_bannerText, "empty");
    ASSERT_EQ(CountNamed("Tipare"), 1);
    const Entity* hat = GAME::FindEntityByTag("GT_Hat_Invul");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(PositionOf(hat).X, 0.0f);
    EXPECT_EQ(PositionOf(hat).Y, 3.0f);
    EXPECT_EQ(CountNamed("TipareSpark"), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Bird(i)->GetTag(), "GT_Player");
        EXPECT_FALSE(Seat(i).m_character->m_hasHat);
        EXPECT_EQ(Match().m_holdTimers[i + 1], 0.0f);
    }
    EXPECT_EQ(PositionOf(Bird(1)).X, 6.0f);
    EXPECT_TRUE(Bird(1)->GetGraphics()->GetFlipX());
    EXPECT_EQ(PositionOf(Bird(0)).X, 0.0f);
}

// The round's own hat sits in another slot than the first round's; its
// sparkles still go when it is taken.
TEST_F(ArenaMatchTest, ALaterRoundsSparklesGoWhenItsHatIsTaken)
{
    Start();
    RunTo(kHatTaken);
    // Something else takes the first hat's slot, as a fake hat or a particle would.
    ASSERT_EQ(GAME::CreateEntityWith({ComponentType::TRANSFORM})->GetId(), arena.HatId());
    RunTo(kFirstPoint + kRoundPause);
    ASSERT_NE(Match().m_roundHatId, arena.HatId());
    ASSERT_EQ(CountNamed("TipareSpark"), 2);
    int takenIn = 0;
    Run(200, [&] {
        if (!takenIn && Bird(0)->GetTag() == "GT_Player_Hat") takenIn = harness.Frame();
    });
    ASSERT_NE(takenIn, 0);
    EXPECT_EQ(CountNamed("TipareSpark"), 0);
}

TEST_F(ArenaMatchTest, TheThirdPointEndsTheMatchBehindTheCloudsAndCallsTheEndHook)
{
    Start();
    Seat(0).m_points = 2;
    testing::internal::CaptureStdout();
    RunTo(kFirstPoint);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Dodo scored 3\n");
    EXPECT_TRUE(Match().m_matchOver);
    EXPECT_EQ(GAME::WinnerName, "Dodo");
    EXPECT_FALSE(arena.Hud()->m_bannerFlag);

    const Entity* left = GAME::FindEntityByTag("CloudLeft");
    const Entity* right = GAME::FindEntityByTag("CloudRight");
    Run(120);
    EXPECT_NEAR(PositionOf(left).X, -17.5f + 16.4993f, 1e-3f);
    EXPECT_NEAR(PositionOf(right).X, 17.5f - 16.4993f, 1e-3f);
    const float leftAfterScroll = PositionOf(left).X;
    // The frame that ends the scroll starts the 61 decrements of the 1.0 s wait.
    Run(60);
    EXPECT_EQ(PositionOf(left).X, leftAfterScroll);
    EXPECT_EQ(matchEnds, 0);
    Run(1);
    EXPECT_EQ(matchEnds, 1);
    EXPECT_EQ(Bird(0)->GetGraphics()->GetRGB().X, 1.0f);
}

TEST_F(ArenaMatchTest, F1GivesPlayerOneTheMatchAtOnce)
{
    Start();
    RunTo(10);
    testing::internal::CaptureStdout();
    harness.Press(VK::F1);
    Run(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Dodo scored 4\n");
    EXPECT_EQ(Seat(0).m_points, 4);
    EXPECT_TRUE(Match().m_matchOver);
}

TEST_F(ArenaMatchTest, F2WithOnePlayerDoesNothing)
{
    Start(kTestScene, 1, {"Dodo"});
    RunTo(10);
    harness.Press(VK::F1 + 1);
    Run(1);
    EXPECT_FALSE(Match().m_matchOver);
    EXPECT_FALSE(Match().m_pointShown);
    EXPECT_EQ(Seat(0).m_points, 0);
}

// Free leaves the scene as the scene file made it: the hats, sparkles, texts,
// HUD and birds are gone and the globals no longer point at the match.
TEST_F(ArenaMatchTest, FreeTakesTheMatchApart)
{
    Start();
    RunTo(kHatTakeable - 5);
    arena.Free();
    EXPECT_EQ(GAME::CurrentMatch, nullptr);
    for (const Entity& e : EntityManager::GetInstance()->GetEntities()) {
        if (!e.IsActive()) continue;
        SCOPED_TRACE(e.GetName());
        EXPECT_NE(e.GetTag().rfind("GT_", 0), 0u);
        EXPECT_NE(e.GetName(), "ReadyText");
    }
    EXPECT_TRUE(GAME::TimedEntities.empty());
    EXPECT_TRUE(GAME::FakeHats.empty());
    // A restart builds the next match on the same scene, at the kept hat spawn.
    arena.Init();
    EXPECT_EQ(PositionOf(arena.Hat()).Y, 3.0f);
}

// Each seat holds the effect textures for its match and gives back exactly
// what it took; a round reset takes none.
TEST_F(ArenaMatchTest, AMatchGivesBackEveryEffectTextureItTook)
{
    const auto vfxCounts = [] {
        std::map<std::string, int> counts;
        FileSystem* files = FileSystem::GetInstance();
        const std::string remembered = files->GetCurrentFolder();
        files->SetCurrentFolder("Assets\\Arts\\VFX");
        for (const std::string& listed : files->ListCurrentFolder()) {
            const std::string name = ResourceManager::TextureNameOf(listed);
            if (name.empty()) continue;
            const Resource* texture = ResourceManager::GetInstance()->Peek(name);
            counts[name] = texture ? texture->GetReferenceCount() : 0;
        }
        files->SetCurrentFolder(remembered);
        return counts;
    };
    ASSERT_TRUE(harness.LoadScene(kTestScene));
    const std::map<std::string, int> before = vfxCounts();
    ASSERT_GT(before.size(), 8u);
    EXPECT_EQ(before.at("VFX_RunDust"), 1) << "the graphics start-up's";

    hazardtest::SeatBirds(2, {"Dodo", "Kiwi"});
    arena.Init();
    Run(5);
    EngineLog.clear();
    const int runDust = vfxCounts().at("VFX_RunDust");
    Match().ResetRound();
    EXPECT_EQ(vfxCounts().at("VFX_RunDust"), runDust) << "a round reset takes no references";
    EXPECT_EQ(std::count_if(EngineLog.begin(), EngineLog.end(),
                            [](const std::string& line) { return line.find("resource already exist") != line.npos; }),
              0);
    Run(5);
    arena.Free();
    EXPECT_EQ(vfxCounts(), before);
}

TEST_F(ArenaMatchTest, ForestSceneHasEveryPieceTheMatchLooksUp)
{
    EngineLog.clear();
    Start(kForestScene, 4, {"Dodo", "Kiwi", "Kakapo", "Teal"});
    for (const char* tag :
         {"WinCamera", "Spawn1", "Spawn2", "Spawn3", "Spawn4", "HatSpawn", "CloudLeft", "CloudRight", "Ground"})
        EXPECT_NE(GAME::FindEntityByTag(tag), nullptr) << tag;
    for (const char* wall : {"BoundaryLeft", "BoundaryRight", "BoundaryTop", "BoundaryBottom"})
        EXPECT_EQ(CountNamed(wall), 1) << wall;
    EXPECT_EQ(Match().m_leftClouds.size(), 1u);
    for (const std::string& line : EngineLog) EXPECT_EQ(line.find("missing"), std::string::npos) << line;

    // Every bird settles on the floor at its spawn.
    RunTo(170);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(PositionOf(Bird(i)).Y, 3.0f, 0.05f);
    }
    int groundedFrames = 0;
    Run(60, [&] { groundedFrames += Seat(0).m_character->m_grounded; });
    EXPECT_GE(groundedFrames, 30);
}

// Player 3 runs from its spawn to under the floating hat and jumps into it.
TEST_F(ArenaMatchTest, ForestHatIsReachedByARunAndAJump)
{
    Start(kForestScene, 3, {"Dodo", "Kiwi", "Kakapo"});
    RunTo(171);
    const std::uint8_t right = ActionKey(2, InputAction::Right);
    const std::uint8_t jump = ActionKey(2, InputAction::Up);
    harness.Hold(right);
    Run(200, [&] {
        if (PositionOf(Bird(2)).X >= -0.2f) harness.Release(right);
    });
    // Under the hat, out of its reach.
    EXPECT_NEAR(PositionOf(Bird(2)).X, 0.0f, 0.5f);
    EXPECT_EQ(Bird(2)->GetTag(), "GT_Player");
    harness.Press(jump);
    bool taken = false;
    Run(60, [&] { taken = taken || Bird(2)->GetTag() == "GT_Player_Hat"; });
    EXPECT_TRUE(taken);
}

// A plain run of the game saves the tag list at its end: the tags a match
// adds are shipped in the file, so playing leaves the checkout as it was.
TEST_F(ArenaMatchTest, AMatchLeavesTheShippedTagListAsItIs)
{
    std::string shipped;
    ASSERT_TRUE(platform::ReadTextFile("Assets\\Editor\\Tags\\EditorTags.json", shipped));
    FileSystem::GetInstance()->SetCurrentFolder("Assets");
    Serializer::GetInstance()->DeserializeTag();
    Start(kForestScene, 4, {"Dodo", "Kiwi", "Kakapo", "Teal"});
    // F1 ends the match at once; the cloud curtain runs to the win screen.
    harness.Press(VK::F1);
    testing::internal::CaptureStdout();
    Run(400);
    testing::internal::GetCapturedStdout();
    arena.Free();
    arena.Init();  // TearDown frees it again
    const std::string path = Serializer::GetInstance()->TagFilePath();
    ASSERT_EQ(path.rfind("Assets", 0), 0u) << "a path below the working directory: " << path;
    // The save goes below a scratch tree, never into the checkout.
    testsupport::TempAssetTree scratch;
    ASSERT_TRUE(Serializer::GetInstance()->_SerializeTag());
    EXPECT_EQ(scratch.Read("Assets/Editor/Tags/EditorTags.json"), shipped);
}

// The scene as its file gives it: every sprite's texture resolves, no line
// about a failed read or a missing piece, and no runtime "GT_" tag.
TEST(ForestScene, LoadsWholeWithEveryTexture)
{
    MatchHarness harness;
    EngineLog.clear();
    ASSERT_TRUE(harness.LoadScene(kForestScene));
    hazardtest::ExpectCleanLoadLog();
    hazardtest::ExpectLoadedSceneWhole();
}

std::vector<std::uint64_t> ScriptedForestMatch(std::uint32_t seed)
{
    MatchHarness harness(seed);
    EXPECT_TRUE(harness.LoadScene(kForestScene));
    ControllerSystem* pads = ControllerSystem::GetInstance();
    for (int p = 0; p < 4; ++p) {
        pads->PlayerSchemes()[p] = p;
        pads->PlayerPads()[p] = -1;
    }
    GAME::GameSettings& settings = *GAME::GameSettings::GetInstance();
    settings.SetCharacter(1, "Dodo");
    settings.SetCharacter(2, "Kiwi");
    GAME::ArenaMatch arena = GAME::ArenaMatch::Forest();
    arena.Init();
    using ENGINE::InputAction;
    for (int frame = 1; frame <= 3000; ++frame) {
        const int phase = frame % 240;
        for (int p = 0; p < 2; ++p) {
            const auto key = [p](InputAction a) { return ActionKey(p, a); };
            if (phase == 10 + 40 * p) harness.Hold(key(p ? InputAction::Left : InputAction::Right));
            if (phase == 90 + 20 * p) harness.Release(key(p ? InputAction::Left : InputAction::Right));
            if (phase == 60 + 7 * p) harness.Press(key(InputAction::Up));
            if (phase == 100 + 11 * p) harness.Press(key(InputAction::Attack));
            if (phase == 150 + 13 * p) harness.Press(key(InputAction::Special));
            if (phase == 180) harness.Hold(key(p ? InputAction::Right : InputAction::Left));
            if (phase == 230) harness.Release(key(p ? InputAction::Right : InputAction::Left));
        }
        harness.Run(
            1, [&] { arena.Update(); }, [&] { arena.LateUpdate(); });
    }
    arena.Free();
    return harness.Digests();
}

TEST(ArenaMatchReplay, OneSeedAndScriptGiveTheSameFrames)
{
    const std::vector<std::uint64_t> first = ScriptedForestMatch(42);
    const std::vector<std::uint64_t> second = ScriptedForestMatch(42);
    ASSERT_EQ(first.size(), 3000u);
    EXPECT_EQ(first, second);
}

}  // namespace
