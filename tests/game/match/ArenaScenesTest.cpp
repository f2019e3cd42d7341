// The four hazard arenas' scenes: each loads whole with every piece the match
// and its hazards look up, and a match on it runs to the win request.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/EngineLog.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/input/ControlScheme.h"
#include "game/birds/CharacterClass.h"
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"
#include "game/match/ArenaHazards.h"
#include "game/match/Player.h"
#include "support/game/ArenaFixture.h"

using namespace ENGINE;
using hazardtest::CountNamed;
using testsupport::MatchHarness;

namespace {

struct ArenaScene {
    const char* file;
    GAME::ArenaMatch (*make)();
    std::vector<const char*> tags;   // hazard entities found by tag
    std::vector<const char*> names;  // and by name
    bool bottomWall;
};

const ArenaScene kScenes[] = {
    {"Assets\\Scene\\Cave4P.json", GAME::CaveArena, {"Stalagmite1", "Stalagmite2", "DropletSpawner"}, {}, true},
    {"Assets\\Scene\\Volcano4P.json",
     GAME::VolcanoArena,
     {"GeyserPlatform", "GeyserPlatform2", "LavaFlow1", "LavaFlow2", "LavaFlowCollider1", "LavaFlowCollider2",
      "LavaCraterCollider", "BG_Cloud", "BG_Cloud2", "BG_Cloud3"},
     {"GeyserStrip", "GeyserTopSplash", "GeyserCollider"},
     true},
    {"Assets\\Scene\\Rock4P.json",
     GAME::RockArena,
     {"WalkSheep", "WalkSheep2", "SleepSheep", "SleepSheep2", "BG_Cloud", "BG_Cloud2", "BG_Cloud3", "BG_Cloud4"},
     {},
     true},
    {"Assets\\Scene\\Waterfall4P.json", GAME::WaterfallArena, {"Dragonfly", "Dragonfly2"}, {}, false},
};

// "Cave" for the file Assets\Scene\Cave4P.json: the test's name and how a case prints.
std::string ArenaName(const ArenaScene& scene)
{
    std::string name = scene.file;
    name = name.substr(name.rfind('\\') + 1);
    return name.substr(0, name.find('4'));
}

void PrintTo(const ArenaScene& scene, std::ostream* out) { *out << ArenaName(scene); }

class ArenaSceneTest : public ::testing::TestWithParam<ArenaScene> {
protected:
    void SetUp() override { GAME::ResetHazardGlobals(); }
    void TearDown() override { GAME::ResetHazardGlobals(); }
};

TEST_P(ArenaSceneTest, LoadsWholeWithEveryPieceItsHazardsFind)
{
    const ArenaScene& scene = GetParam();
    MatchHarness harness;
    EngineLog.clear();
    ASSERT_TRUE(harness.LoadScene(scene.file));
    hazardtest::ExpectCleanLoadLog();
    const char* const common[] = {"WinCamera", "Spawn1",    "Spawn2",     "Spawn3", "Spawn4",
                                  "HatSpawn",  "CloudLeft", "CloudRight", "Ground"};
    for (const char* tag : common) EXPECT_NE(GAME::FindEntityByTag(tag), nullptr) << tag;
    for (const char* tag : scene.tags) EXPECT_NE(GAME::FindEntityByTag(tag), nullptr) << tag;
    for (const char* name : scene.names) EXPECT_EQ(CountNamed(name), 2) << name;  // one per geyser
    for (const char* wall : {"BoundaryLeft", "BoundaryRight", "BoundaryTop"}) EXPECT_EQ(CountNamed(wall), 1) << wall;
    EXPECT_EQ(CountNamed("BoundaryBottom"), scene.bottomWall ? 1 : 0);
    EXPECT_EQ(GAME::FindEntityByTag("Stalagmite"), nullptr);  // the Cave's Free deletes that tag
    hazardtest::ExpectLoadedSceneWhole();
}

// Four seats, a long stretch of hazards, then player 1's shortcut ends the
// match and its end hook runs (the arena state asks for the win screen
// there); the birds stay in the view.
TEST_P(ArenaSceneTest, AMatchRunsToTheWinRequest)
{
    const ArenaScene& scene = GetParam();
    MatchHarness harness;
    ASSERT_TRUE(harness.LoadScene(scene.file));
    hazardtest::SeatBirds(4, {"Dodo", "Kiwi", "Kakapo", "Teal"});
    GAME::ArenaMatch arena = scene.make();
    int ended = 0;
    arena.Init([&] { ended = harness.Frame(); });
    EngineLog.clear();
    const auto step = [&](int frames) {
        harness.Run(
            frames, [&] { arena.Update(); }, [&] { arena.LateUpdate(); });
    };
    step(1500);
    for (const GAME::Player* player : arena.Players()) {
        const Entity* bird = player->m_character->GetEntity();
        EXPECT_LT(std::abs(hazardtest::At(bird).X), 10.0f);
        EXPECT_LT(std::abs(hazardtest::At(bird).Y), 8.0f);
    }
    testing::internal::CaptureStdout();
    harness.Press(VK::F1);
    for (int i = 0; i < 600 && !ended; ++i) step(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Dodo scored 4\n");
    EXPECT_NE(ended, 0);
    for (const std::string& line : EngineLog) EXPECT_EQ(line.find("Channel not found"), std::string::npos) << line;
    // The match's own entities go; the Cave's droplets wait for the next
    // Init or the scene's end, as in a round.
    arena.Free();
    for (const Entity& e : EntityManager::GetInstance()->GetEntities())
        if (e.IsActive() && e.GetTag() != "GT_WaterDropletSingle") {
            EXPECT_NE(e.GetTag().rfind("GT_", 0), 0u) << e.GetName();
        }
}

INSTANTIATE_TEST_SUITE_P(Arenas, ArenaSceneTest, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return ArenaName(info.param); });

}  // namespace
