/*
 * Drives the map selection through whole frames: keys steer a boat, the map scrolls when the boat
 * pushes at the edge of a band, and attacking while touching an icon requests that icon's arena. A
 * choice takes two frames, the first showing the loading screen and the second making the request.
 * The tests read the result from the screen object in CurrentMapSelection, the boat's transform
 * and body, and the harness's record of sounds and requests. Touches come from the physics step,
 * so an icon that has been moved counts as touched or left after physics has run.
 */
#include "game/states/MapSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/input/ControllerSystem.h"
#include "engine/physics/PhysicSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/common/EntityQueries.h"
#include "game/common/Random.h"
#include "game/states/ScreenFixture.h"
#include "game/states/SeatFixture.h"

using namespace GAME;
using namespace screentest;
using seattest::PositionOf;
using seattest::StartOnLoadedScene;
using seattest::TextureOf;

namespace {

// Player 1's layout: W up (thrust), S down (reverse), A left, D right, F attack.
constexpr int kUp = 'W', kDown = 'S', kLeft = 'A', kRight = 'D', kAttack = 'F';
// The speed one frame of thrust adds before the decay: 22 * 0.016666, about 0.3667.
constexpr float kThrust = 22.0f * 0.016666f;

// The time the random draw sees. A test sets it by hand, which makes the draw repeatable.
std::int64_t g_clock = 0;
std::int64_t TestClock() { return g_clock; }

class MapSelectionTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        // Installed before the state is entered, so a draw made on entry would use the test's
        // clock too. TearDown takes it out again, or later tests would inherit it.
        SetRandomClock(TestClock);
        ASSERT_TRUE(h.Enter(GS_MAPSELECTION));
        ASSERT_NE(Boat(), nullptr);
    }
    void TearDown() override { SetRandomClock(nullptr); }

    // Reads the global each time instead of keeping a reference, and needs a state already
    // entered, as SetUp sees to.
    MapSelectionClass& Screen() { return *CurrentMapSelection; }
    ENGINE::Entity* Boat() { return Screen().m_boat; }
    ENGINE::ECSTransform& BoatAt() { return *Boat()->GetTransform(); }
    ENGINE::ECSRigidBody& BoatBody() { return *Boat()->GetRigidBody(); }
    float MapY() { return PositionOf(Screen().m_map).Y; }
    float CompassY() { return PositionOf(Screen().m_compass).Y; }
    // A key counts from its second frame down, so holding for n frames acts n - 1 times:
    // HoldFor(kUp, 3) gives two frames of thrust.
    void HoldFor(int vk, int frames)
    {
        h.Hold(vk);
        h.RunState(frames);
        h.Release(vk);
    }
    // The icon brought under the boat; physics lists the touch in the next frame.
    ENGINE::Entity* IconUnderBoat(const std::string& suffix)
    {
        ENGINE::Entity* icon = Tagged("MapSltIcon" + suffix);
        EXPECT_NE(icon, nullptr) << suffix;
        if (!icon) return nullptr;
        icon->GetTransform()->SetPosition(BoatAt().GetPosX(), BoatAt().GetPosY(), 0.0f);
        h.RunState(1);
        return icon;
    }
};

}  // namespace

TEST_F(MapSelectionTest, EntryStartsTheSoundsTheBoatAndTheAnimatedIcons)
{
    const std::vector<std::string> sounds = SoundsSince(-1);
    for (const char* sound : {"Music_MapSelect", "SFX_E_Map_Wave", "SFX_E_Map_Buoy"})
        EXPECT_EQ(Count(sounds, sound), 1);
    EXPECT_TRUE(h.Engine().m_inputSystem->GetControllerSystem()->IsMapSelectionMode());
    EXPECT_EQ(Boat()->GetTag(), "MapSltBoat");
    EXPECT_EQ(PositionOf(Boat()).Y, 0.5f);
    EXPECT_EQ(TextureOf(Boat()), "Boat_Idle_512x512");
    ASSERT_EQ(Screen().m_icons.size(), 6u);
    for (const MapIconRow& row : MapIconRows) {
        ENGINE::Entity* icon = Tagged(std::string("MapSltIcon") + row.suffix);
        ASSERT_NE(icon, nullptr) << row.suffix;
        EXPECT_EQ(TextureOf(icon), row.picture);
        EXPECT_EQ(icon->GetAnimator()->GetWidth(), row.across) << row.suffix;
        // The total is the full grid, across times down. Empty cells at the end of a sheet are
        // reported as missing frames and are not taken off the total.
        EXPECT_EQ(icon->GetAnimator()->GetTotalFrames(), row.across * row.down) << row.suffix;
        EXPECT_EQ(icon->GetAnimator()->GetMissingFrames(), row.missing) << row.suffix;
        EXPECT_TRUE(icon->GetRigidBody()->IsDynamic());
    }
    EXPECT_FALSE(Screen().m_waves.empty());
    EXPECT_NE(Screen().m_map, nullptr);
    EXPECT_NE(Screen().m_compass, nullptr);
    // The Forest lies straight up from the boat, with nothing between.
    ENGINE::Entity* forest = Tagged("MapSltIconForest");
    EXPECT_EQ(PositionOf(forest).X, PositionOf(Boat()).X);
    // Up the screen is towards smaller y. Any other icon within 2 units of the centre line has to
    // lie below the boat, so sailing straight up meets the Forest first.
    for (ENGINE::Entity* icon : Screen().m_icons)
        if (icon != forest && std::fabs(PositionOf(icon).X) < 2.0f) {
            EXPECT_GT(PositionOf(icon).Y, PositionOf(Boat()).Y);
        }
}

TEST_F(MapSelectionTest, TheHeadingTurnsTwoDegreesAFrameWithinZeroTo360)
{
    // A key counts from its second frame down.
    const struct {
        int key;
        int frames;
        float heading;
    } cases[] = {{kRight, 1, 0.0f},    {kRight, 2, 2.0f},  {kRight, 180, 358.0f}, {kRight, 181, 0.0f},
                 {kRight, 200, 38.0f}, {kLeft, 2, 358.0f}, {kLeft, 181, 0.0f},    {kLeft, 46, 270.0f}};
    // The turn is 2 degrees for each frame after the first. Right for 180 frames gives 179 * 2 =
    // 358; one more reaches 360 and wraps to 0; 200 frames give 398 - 360 = 38. Left for 46 frames
    // gives -90, which is kept as 270.
    for (const auto& c : cases) {
        BoatAt().SetRotZ(0.0f);
        float lowest = 0.0f, highest = 0.0f;
        h.Hold(c.key);
        for (int f = 0; f < c.frames; ++f) {
            h.RunState(1);
            // The extremes are taken in each frame, because a heading that left the range for a
            // moment and came back would pass a check of the last value alone.
            lowest = std::min(lowest, BoatAt().GetRotZ());
            highest = std::max(highest, BoatAt().GetRotZ());
        }
        h.Release(c.key);
        EXPECT_EQ(BoatAt().GetRotZ(), c.heading) << char(c.key) << " " << c.frames;
        EXPECT_GE(lowest, 0.0f);
        EXPECT_LT(highest, 360.0f);
        // A frame with the key up, so that the next case starts with a new press even when it uses
        // the same key.
        h.RunState(1);
    }
}

TEST_F(MapSelectionTest, UpThrustsAlongTheHeadingAndTheSpeedDecays)
{
    BoatAt().SetRotZ(90.0f);  // facing right: the thrust is all x
    h.Hold(kUp);
    h.RunState(1);
    EXPECT_EQ(BoatBody().GetVelX(), 0.0f) << "not held yet";
    float expected = 0.0f;
    for (int f = 0; f < 3; ++f) {
        h.RunState(1);
        // The thrust is added first and both decays then act on the sum. From rest this gives
        // 0.3667 * 0.891 = 0.3267, then (0.3267 + 0.3667) * 0.891 = 0.6178.
        expected = (expected + kThrust) * 0.99f * 0.9f;
        EXPECT_FLOAT_EQ(BoatBody().GetVelX(), expected) << f;
        EXPECT_NEAR(BoatBody().GetVelY(), 0.0f, 1e-6f);
    }
    h.RunState(200);
    // At balance v = (v + thrust) * 0.891, so v = thrust * 0.891 / 0.109, about 3.0.
    EXPECT_NEAR(BoatBody().GetVelX(), kThrust * 0.891f / (1.0f - 0.891f), 1e-3f) << "where thrust balances the decay";
    h.Release(kUp);
    float v = BoatBody().GetVelX();
    for (int f = 0; f < 3; ++f) {
        h.RunState(1);
        // Without thrust only the 0.9 remains; the 0.99 belongs to the frames that push.
        v *= 0.9f;
        EXPECT_FLOAT_EQ(BoatBody().GetVelX(), v);
    }

    // Heading 0 points up the screen (-y); Down pushes backwards.
    BoatAt().SetRotZ(0.0f);
    // Stopped before each push, so the sign of the speed comes from that push and not from what
    // was left of the last one.
    BoatBody().SetVelocity(0.0f, 0.0f, 0.0f);
    HoldFor(kUp, 3);
    EXPECT_LT(BoatBody().GetVelY(), 0.0f);
    BoatBody().SetVelocity(0.0f, 0.0f, 0.0f);
    HoldFor(kDown, 3);
    EXPECT_GT(BoatBody().GetVelY(), 0.0f);
}

TEST_F(MapSelectionTest, TheMapScrollsOnlyWhilePushingAtTheBandEdgeAndStopsAtBothEnds)
{
    ASSERT_EQ(MapY(), 0.0f);
    // Up the screen: the boat meets the band's top edge and the map comes down.
    h.Hold(kUp);
    h.RunState(60);
    const float scrolled = MapY();
    EXPECT_GT(scrolled, 0.4f);
    // The small addition guards against rounding. A sum of steps that ends at 0.49999 would leave
    // a remainder of almost a full step; with 0.0001 added it leaves nearly nothing.
    EXPECT_NEAR(std::fmod(scrolled + 1e-4f, 0.025f), 0.0f, 1e-3f) << "whole steps of 0.025";
    // The compass travels with the map and keeps half a unit below it.
    EXPECT_NEAR(CompassY(), scrolled + 0.5f, 1e-5f);
    // The boat is held at the band's top edge, -1, while the map still has room to scroll.
    EXPECT_FLOAT_EQ(PositionOf(Boat()).Y, -1.0f);
    h.Release(kUp);
    h.RunState(30);
    // The boat may still be drifting after the release, but the drift must not move the map.
    EXPECT_EQ(MapY(), scrolled) << "no push, no scroll";

    // The top stop: the map rests at 4, the compass at 4.5; the boat may go on to -1.5.
    h.Hold(kUp);
    h.RunState(400);
    // Compared exactly: the map has to be set to its stop, not just come near it.
    EXPECT_EQ(MapY(), 4.0f);
    EXPECT_EQ(CompassY(), 4.5f);
    EXPECT_EQ(PositionOf(Boat()).Y, -1.5f);
    h.Release(kUp);
    h.RunState(60);
    EXPECT_EQ(MapY(), 4.0f);

    // Backwards down the screen, to the other stop.
    h.Hold(kDown);
    // From 4 to -4 the map has 320 steps of 0.025 to go, and the boat must first cross the band to
    // its lower edge, so this run is longer than the one up.
    h.RunState(700);
    h.Release(kDown);
    EXPECT_EQ(MapY(), -4.0f);
    EXPECT_EQ(CompassY(), -3.5f);
    EXPECT_EQ(PositionOf(Boat()).Y, 2.5f);

    // Sideways the boat stays within x -7 to 7.
    BoatAt().SetPosX(9.0f);
    // The boat is put outside by hand; one frame is enough to bring it back to the limit.
    h.RunState(1);
    EXPECT_EQ(PositionOf(Boat()).X, 7.0f);
    BoatAt().SetPosX(-9.0f);
    h.RunState(1);
    EXPECT_EQ(PositionOf(Boat()).X, -7.0f);
}

TEST_F(MapSelectionTest, TheBoatShowsItsSailingSheetWhileAKeyIsHeld)
{
    h.Hold(kRight);
    h.RunState(4);
    EXPECT_EQ(TextureOf(Boat()), "Boat_Map_512x512");
    // The sheet's layout has to change along with its texture, four across when sailing and three
    // when idle, or the frames would be cut in the wrong places.
    EXPECT_EQ(Boat()->GetAnimator()->GetWidth(), 4);
    EXPECT_EQ(Boat()->GetAnimator()->GetMissingFrames(), 3);
    EXPECT_FLOAT_EQ(Boat()->GetAnimator()->GetTime(), 0.1f);
    h.Release(kRight);
    h.RunState(4);
    EXPECT_EQ(TextureOf(Boat()), "Boat_Idle_512x512");
    EXPECT_EQ(Boat()->GetAnimator()->GetWidth(), 3);
}

// Not on the fixture: every arena gets its own harness, since a request made for one would still
// be pending for the next.
TEST(MapSelectionChoice, AttackOnAnIconRequestsItsArenaInTheNextFrame)
{
    for (const MapIconRow& row : MapIconRows) {
        // A row with a negative state has no fixed arena, so there is no single request to expect
        // from it.
        if (row.state < 0) continue;
        SCOPED_TRACE(row.suffix);
        testsupport::StateHarness h;
        ASSERT_TRUE(h.Enter(GS_MAPSELECTION));
        MapSelectionClass& screen = *CurrentMapSelection;
        ENGINE::Entity* icon = FindEntitiesByTag(std::string("MapSltIcon") + row.suffix).front();
        const ENGINE::Vector2D boat = screen.m_boat->GetTransform()->GetPosition();
        icon->GetTransform()->SetPosition(boat.X, boat.Y, 0.0f);
        h.RunState(1);
        EXPECT_EQ(TextureOf(icon), row.glow) << "lit while the boat touches it";
        h.Press(kAttack);
        h.RunState(1);
        EXPECT_EQ(h.SoundsIn(h.Frame()), std::vector<std::string>{"EFX_O_Click"});
        EXPECT_EQ(FindEntitiesByTag("LoadingScreen").size(), 1u);
        // The attack frame clicks and puts up the loading screen but requests nothing yet, which
        // leaves one frame for the screen to be seen before the change.
        EXPECT_FALSE(h.ChangeRequested());
        h.RunState(1);
        EXPECT_EQ(h.RequestedState(), row.state);
        EXPECT_EQ(h.RequestedScene(), SceneNameOfState(row.state));

        // Away from the boat the icon shows its plain sheet again.
        icon->GetTransform()->SetPosition(boat.X, boat.Y + 20.0f, 0.0f);
        // With a request pending, the parts of a frame are called by hand. Physics has to run
        // between the two updates, because the second one picks the sheet from the touches physics
        // has just listed.
        GAME::CurrentCallbacks.Update();
        h.Engine().m_physicSystem->Update();
        GAME::CurrentCallbacks.Update();
        EXPECT_EQ(TextureOf(icon), row.picture);
    }
}

TEST_F(MapSelectionTest, RandomReachesEveryArenaOverClockValues)
{
    IconUnderBoat("Random");
    std::set<int> reached;
    // Stops as soon as all five arenas have come up; 60 clock values are the limit, after which
    // the count below fails.
    for (std::int64_t clock = 0; clock < 60 && reached.size() < 5; ++clock) {
        // Set before the press, since the draw is made in the frames that follow it.
        g_clock = clock;
        h.Press(kAttack);
        h.RunState(2);
        ASSERT_TRUE(h.ChangeRequested());
        // The range check relies on the arenas having consecutive ids, Forest first and Waterfall
        // last.
        EXPECT_GE(h.RequestedState(), GS_FOREST);
        EXPECT_LE(h.RequestedState(), GS_WATERFALL);
        EXPECT_EQ(h.RequestedScene(), SceneNameOfState(h.RequestedState()));
        reached.insert(h.RequestedState());
        // Stay on the screen for the next draw.
        ENGINE::SceneManager::GetSceneMgr()->NextScene("MapSelection");
    }
    EXPECT_EQ(reached.size(), 5u);
}

TEST_F(MapSelectionTest, AnIconOfNoKnownArenaRequestsNothingAndLeavesNoLoadingScreen)
{
    ENGINE::Entity* icon = IconUnderBoat("Forest");
    // Renamed after it was placed under the boat: the touch stays, but the tag now leads to no
    // arena.
    icon->SetTag("MapSltIconMoon");
    h.Press(kAttack);
    h.RunState(1);
    // The loading screen goes up before the arena is known. The next frame finds none, takes the
    // screen down and clears m_chosen, so the player can choose again.
    EXPECT_EQ(FindEntitiesByTag("LoadingScreen").size(), 1u);
    h.RunState(1);
    EXPECT_FALSE(h.ChangeRequested());
    EXPECT_TRUE(FindEntitiesByTag("LoadingScreen").empty());
    EXPECT_FALSE(Screen().m_chosen);
}

TEST_F(MapSelectionTest, NothingMovesWhileAnotherSceneIsCurrent)
{
    ENGINE::SceneManager::GetSceneMgr()->Name("Current") = "Elsewhere";
    HoldFor(kRight, 20);
    EXPECT_EQ(BoatAt().GetRotZ(), 0.0f);
    // The second half repeats the same hold with the name put back, which shows that the scene's
    // name alone stopped the boat before.
    ENGINE::SceneManager::GetSceneMgr()->Name("Current") = "MapSelection";
    HoldFor(kRight, 20);
    EXPECT_GT(BoatAt().GetRotZ(), 0.0f);
}

TEST_F(MapSelectionTest, LeavingDeletesTheScreensPiecesButSparesTheWaves)
{
    // Counted before leaving and required to be above zero, or the comparison at the end could
    // pass with no waves at all.
    const std::size_t waves = FindEntitiesByTag("Wave").size();
    ASSERT_GT(waves, 0u);
    // Called directly with no new scene loaded after them, so whatever is gone was deleted by
    // these two.
    CurrentCallbacks.Free();
    CurrentCallbacks.Unload();
    EXPECT_TRUE(FindEntitiesByTagPrefix("MapSlt").empty());
    EXPECT_EQ(FindEntitiesByTag("Wave").size(), waves);
    EXPECT_FALSE(Screen().m_chosen);
}

// The real scene without one of its pieces, or with no free entity for the
// boat: the screen steers, scrolls and chooses without a crash.
TEST(MapSelectionRobustness, AMissingPieceOrAFullPoolIsSkipped)
{
    // The null entry stands for the full pool. It needs the cast because a bare nullptr has a type
    // of its own, and the list's element type could not be deduced.
    for (const char* tag :
         {"MapSltMap", "MapSltCompass", "MapSltIconForest", "Wave", "MapSltBuoy", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(tag ? tag : "full pool");
        testsupport::StateHarness h;
        // Loading and starting are separate steps here, so that pieces can be removed, or the pool
        // filled, before the screen looks for them.
        ASSERT_TRUE(h.LoadScene("Assets\\Scene\\MapSelection.json"));
        if (tag) {
            for (ENGINE::Entity* piece : FindEntitiesByTag(tag)) h.Entities().DeleteEntity(piece);
        } else {
            while (h.Entities().CreateEntity()) {}
        }
        StartOnLoadedScene(GS_MAPSELECTION);
        // The boat is made by the screen itself and not loaded with the scene, so it is missing
        // when the pool is full and in no other case.
        EXPECT_EQ(CurrentMapSelection->m_boat == nullptr, tag == nullptr);
        // All four directions are held long enough to turn, push and scroll, so the code that uses
        // the missing piece is reached.
        for (int key : {kUp, kRight, kDown, kLeft}) {
            h.Hold(key);
            h.RunState(150);
            h.Release(key);
        }
        // No case removes the Volcano icon, so front() has an element to return.
        ENGINE::Entity* icon = FindEntitiesByTag("MapSltIconVolcano").front();
        if (ENGINE::Entity* boat = CurrentMapSelection->m_boat)
            icon->GetTransform()->SetPosition(boat->GetTransform()->GetPosX(), boat->GetTransform()->GetPosY(), 0.0f);
        h.RunState(1);
        h.Press(kAttack);
        h.RunState(2);
        // Without a boat nothing touches the icon, so the attack requests nothing; a missing scene
        // piece does not stop the choice.
        EXPECT_EQ(h.ChangeRequested(), tag != nullptr);
        // Run while this round's harness still exists, so the screen lets go of its entities
        // before the next round builds a new one.
        GAME::CurrentCallbacks.Free();
        GAME::CurrentCallbacks.Unload();
    }
}
