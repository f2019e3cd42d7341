// Switching an entity's sprite sheet: SetSpriteAnimation restarts only for a
// new name, RestartSpriteAnimation always.
#include "game/common/SpriteSheets.h"

#include <gtest/gtest.h>

#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/EntityManager.h"

#include "EntityPoolFixture.h"

using namespace ENGINE;

namespace {

class SpriteSheets : public EntityPoolFixture {};

}  // namespace

// The animator is first given a frame, coordinates and a time that differ from a fresh start, so
// the checks show which of them the switch resets.
TEST_F(SpriteSheets, ANewSheetSetsTheGridAndStartsAtFrameZero)
{
    Entity* bird = Make({ComponentType::GRAPHICS, ComponentType::ANIMATION});
    ECSAnimator& animator = *bird->GetAnimator();
    animator.SetTime(0.04f);
    animator.SetFrameCounter(5);
    animator.GetTexCoords() = {0.75f, 0.5f, 0.75f, 0.25f, 0.5f, 0.25f, 0.5f, 0.5f};

    GAME::SetSpriteAnimation(bird->GetId(), "Takahe_SpecialAttack", 9, 9, 9, false);
    EXPECT_EQ(bird->GetGraphics()->GetTexName(), "Takahe_SpecialAttack");
    EXPECT_EQ(animator.GetWidth(), 9);
    EXPECT_EQ(animator.GetHeight(), 9);
    // The total is the whole grid, 9 * 9 = 81; the 9 missing frames are stored beside it and not
    // subtracted.
    EXPECT_EQ(animator.GetTotalFrames(), 81);
    EXPECT_EQ(animator.GetMissingFrames(), 9);
    EXPECT_FALSE(animator.GetLoop());
    EXPECT_EQ(animator.GetFrameCounter(), 0);
    // Four corner pairs of the grid's first cell, which spans 0 to 1/9 in both directions.
    const std::array<float, 8> first = {1.0f / 9, 1.0f / 9, 1.0f / 9, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f / 9};
    for (size_t i = 0; i < first.size(); ++i) EXPECT_FLOAT_EQ(animator.GetTexCoords()[i], first[i]) << i;
    EXPECT_FLOAT_EQ(animator.GetTime(), 0.04f) << "the frame time is the caller's";

    GAME::SetSpriteAnimation(bird->GetId(), "Kiwi_Idle", 4, 2, 0, true);
    EXPECT_EQ(animator.GetTotalFrames(), 8);
    EXPECT_TRUE(animator.GetLoop());
}

// Only the name decides. The repeated calls pass another grid, missing count and loop flag, yet
// the width stays 4 and looping stays on, so a new layout under the same name needs
// RestartSpriteAnimation.
TEST_F(SpriteSheets, TheSameSheetEveryFrameRestartsNothing)
{
    Entity* bird = Make({ComponentType::GRAPHICS, ComponentType::ANIMATION});
    GAME::SetSpriteAnimation(bird->GetId(), "Dodo_Run", 4, 3, 0, true);
    ECSAnimator& animator = *bird->GetAnimator();
    // Moved off frame 0 so that an unwanted restart would show.
    animator.SetFrameCounter(7);
    animator.GetTexCoords()[0] = 0.75f;
    for (int frame = 0; frame < 3; ++frame) GAME::SetSpriteAnimation(bird->GetId(), "Dodo_Run", 3, 3, 2, false);
    EXPECT_EQ(animator.GetFrameCounter(), 7);
    EXPECT_FLOAT_EQ(animator.GetTexCoords()[0], 0.75f);
    EXPECT_EQ(animator.GetWidth(), 4);
    EXPECT_TRUE(animator.GetLoop());
}

TEST_F(SpriteSheets, WithoutAnAnimatorOnlyTheTextureAndWithoutGraphicsNothing)
{
    Entity* banner = Make({ComponentType::GRAPHICS});
    GAME::SetSpriteAnimation(banner->GetId(), "Kiwi_Wins", 5, 2, 0, true);
    EXPECT_EQ(banner->GetGraphics()->GetTexName(), "Kiwi_Wins");

    // Without graphics there is no current name to compare or set, and the animator is left at its
    // 1 by 1 grid even though it exists.
    Entity* bare = Make({ComponentType::ANIMATION});
    GAME::SetSpriteAnimation(bare->GetId(), "Kiwi_Wins", 5, 2, 0, true);
    EXPECT_EQ(bare->GetAnimator()->GetWidth(), 1);
    EXPECT_EQ(bare->GetAnimator()->GetTotalFrames(), 1);

    // Ids just outside the valid range, 0 to kMaxEntities - 1. Nothing is compared afterwards; the
    // test is that both calls return.
    GAME::SetSpriteAnimation(-1, "Kiwi_Wins", 5, 2, 0, true);
    GAME::SetSpriteAnimation(kMaxEntities, "Kiwi_Wins", 5, 2, 0, true);
}

// Unlike SetSpriteAnimation, this takes the entity itself and also sets the frame time, so the
// caller's earlier value is replaced: 0.05 becomes 0.1 on the second call.
TEST_F(SpriteSheets, RestartStartsEvenTheSameSheetOverWithItsFrameTime)
{
    Entity* lava = Make({ComponentType::GRAPHICS, ComponentType::ANIMATION});
    ECSAnimator& animator = *lava->GetAnimator();
    GAME::RestartSpriteAnimation(lava, {"LavaFlow_Start", 4, 2, 1, 0.05f, false});
    EXPECT_EQ(lava->GetGraphics()->GetTexName(), "LavaFlow_Start");
    EXPECT_EQ(animator.GetMissingFrames(), 1);
    EXPECT_FLOAT_EQ(animator.GetTime(), 0.05f);
    EXPECT_FALSE(animator.GetLoop());

    animator.SetFrameCounter(5);
    // Same name as before, so the frame going from 5 to 0 can come only from the forced restart.
    GAME::RestartSpriteAnimation(lava, {"LavaFlow_Start", 4, 2, -1, 0.1f, true});
    EXPECT_EQ(animator.GetFrameCounter(), 0);
    EXPECT_EQ(animator.GetMissingFrames(), 1) << "a count below 0 keeps the animator's own";
    EXPECT_FLOAT_EQ(animator.GetTime(), 0.1f);
    EXPECT_TRUE(animator.GetLoop());

    // An entity with neither component and a null entity are both accepted and do nothing that is
    // checked here.
    Entity* bare = Make({});
    GAME::RestartSpriteAnimation(bare, {"LavaFlow_Start", 4, 2, 1, 0.05f, false});
    GAME::RestartSpriteAnimation(nullptr, {"LavaFlow_Start", 4, 2, 1, 0.05f, false});
}
