// Sprite-sheet animation: the animator's grid setters and the frame advance the
// renderer applies at every draw.
#include "engine/ecs/ECSAnimator.h"

#include <gtest/gtest.h>

#include <vector>

#include <cmath>

#include "engine/graphics/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "support/GlScene.h"

using namespace ENGINE;
using testsupport::GlScene;
using testsupport::Near;
using testsupport::Rgba;

namespace {

struct Cell {
    int column, row;
    bool operator==(const Cell& other) const { return column == other.column && row == other.row; }
};

std::ostream& operator<<(std::ostream& out, const Cell& cell)
{
    return out << "(" << cell.column << "," << cell.row << ")";
}

// The cell the texture coordinates show: U2 is its left edge, V1 its top edge.
Cell Shown(const ECSAnimator& animator)
{
    const auto& t = animator.GetTexCoords();
    return {int(std::lround(t[4] / animator.GetTextureOffsetX())),
            int(std::lround(t[3] / animator.GetTextureOffsetY()))};
}

ECSAnimator Sheet(int across, int down, int missing, bool loop, float frameTime)
{
    ECSAnimator animator;
    animator.SetWidth(across);
    animator.SetHeight(down);
    animator.SetMissingFrames(missing);
    animator.SetTime(frameTime);
    animator.SetLoop(loop);
    return animator;
}

}  // namespace

TEST(Animator, GridSettersSetTotalsAndStepsAndLoopRewinds)
{
    ECSAnimator animator;
    EXPECT_EQ(animator.GetTextureOffsetX(), 0.0f);  // a fresh record
    EXPECT_EQ(animator.GetTextureOffsetY(), 0.0f);
    animator.GetTexCoords() = {9, 9, 9, 9, 9, 9, 9, 9};
    animator.SetFrameCounter(5);

    animator.SetWidth(4);
    animator.SetHeight(2);
    EXPECT_EQ(animator.GetTotalFrames(), 8);
    EXPECT_EQ(animator.GetTextureOffsetX(), 0.25f);
    EXPECT_EQ(animator.GetTextureOffsetY(), 0.5f);
    // U0 = U1 = 0.25 and V0 = V3 = 0.5; U2, U3, V1, V2 and the counter wait for a rewind.
    const std::array<float, 8> set = {0.25f, 0.5f, 0.25f, 9, 9, 9, 9, 0.5f};
    EXPECT_EQ(animator.GetTexCoords(), set);
    EXPECT_EQ(animator.GetFrameCounter(), 5);

    animator.SetLoop(true);
    const std::array<float, 8> rewound = {0.25f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f};
    EXPECT_EQ(animator.GetTexCoords(), rewound);
    EXPECT_EQ(animator.GetFrameCounter(), 0);
}

TEST(Animator, LoopingSheetShowsEachCellForSevenDraws)
{
    ECSAnimator animator = Sheet(4, 1, 0, true, 0.1f);
    std::vector<int> shown;
    for (int draw = 0; draw < 7 * 6; ++draw) {
        StepAnimator(animator, PLAYING);
        shown.push_back(Shown(animator).column);
    }
    for (int draw = 0; draw < 7 * 6; ++draw) EXPECT_EQ(shown[std::size_t(draw)], (draw / 7) % 4) << "draw " << draw + 1;
}

TEST(Animator, MultiRowSheetWalksRowsThenStartsAgain)
{
    ECSAnimator animator = Sheet(2, 2, 0, true, 0.0f);  // steps at every draw after the first
    std::vector<Cell> cells;
    for (int draw = 0; draw < 9; ++draw) {
        StepAnimator(animator, PLAYING);
        cells.push_back(Shown(animator));
    }
    const std::vector<Cell> expected = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}};
    EXPECT_EQ(cells, expected);
}

// A sheet's missing cells are blank: an animation that plays once ends on its
// last cell with a picture, and a loop goes from that cell back to the first,
// never through a blank one (nor, with a full sheet, wrapping back to cell 0).
TEST(Animator, NonLoopingSheetRestsOnItsLastPictureAndALoopNeverShowsABlankCell)
{
    struct Case {
        int missing;
        int restingColumn;
    };
    for (const Case c : {Case{0, 3}, Case{1, 2}, Case{2, 1}, Case{3, 0}}) {
        ECSAnimator animator = Sheet(4, 1, c.missing, false, 0.0f);
        for (int draw = 0; draw < 40; ++draw) StepAnimator(animator, PLAYING);
        EXPECT_EQ(Shown(animator).column, c.restingColumn) << c.missing;
        EXPECT_EQ(animator.GetFrameCounter(), 3 - c.missing);
    }
    for (const int missing : {0, 1, 2}) {
        ECSAnimator animator = Sheet(4, 1, missing, true, 0.0f);
        std::vector<int> columns;
        for (int draw = 0; draw < 2 * (4 - missing) + 1; ++draw) {
            StepAnimator(animator, PLAYING);
            columns.push_back(Shown(animator).column);
        }
        std::vector<int> expected;
        for (int k = 0; k < 2 * (4 - missing) + 1; ++k) expected.push_back(k % (4 - missing));
        EXPECT_EQ(columns, expected) << missing;
    }
}

TEST(Animator, PausedHoldsAndStoppedRewindsAtEveryDraw)
{
    ECSAnimator animator = Sheet(4, 1, 0, true, 0.0f);
    for (int draw = 0; draw < 3; ++draw) StepAnimator(animator, PLAYING);
    const Cell before = Shown(animator);
    const float timer = animator.GetTimer();
    ASSERT_EQ(before.column, 2);
    for (int draw = 0; draw < 5; ++draw) StepAnimator(animator, PAUSED);
    EXPECT_EQ(Shown(animator), before);
    EXPECT_EQ(animator.GetTimer(), timer);
    StepAnimator(animator, STOPPED);
    EXPECT_EQ(Shown(animator).column, 0);
    EXPECT_EQ(animator.GetFrameCounter(), 0);
}

TEST(Animator, DrawnSheetChangesCellOnTheEighthFrameAtTheSameRateWithTheEditor)
{
    GlScene scene;
    // Four cells: red, green, blue, white.
    scene.AddTexture("Sheet", 4, 1, 4, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    Entity& sprite = scene.AddSprite("Sheet", 0.0f, 0.0f, 1.0f, 1.0f);
    scene.entities._CreateComponent(&sprite, ComponentType::ANIMATION);
    ECSAnimator& animator = *sprite.GetAnimator();
    animator.SetWidth(4);
    animator.SetHeight(1);
    animator.SetTime(0.1f);
    animator.SetLoop(true);

    const Rgba colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int frame = 1; frame <= 16; ++frame) {
        scene.Frame();
        const int cell = ((frame - 1) / 7) % 4;
        EXPECT_TRUE(Near(scene.WorldPixel(0.0f, 0.0f), colours[cell], 2)) << "frame " << frame;
    }

    // One second of frames, in the game layout and then in the editor's, which
    // draws the scene twice a frame: the animation shows as many cells in both.
    const auto cellsInASecond = [&](bool editor) {
        scene.graphics.m_gameFullscreen = !editor;
        animator.SetLoop(true);  // rewinds
        animator.SetTimer(0.0f);
        int cells = 0;
        Cell last = Shown(animator);
        for (int frame = 0; frame < 60; ++frame) {
            scene.Frame();
            if (!(Shown(animator) == last)) ++cells;
            last = Shown(animator);
        }
        return cells;
    };
    const int game = cellsInASecond(false);
    EXPECT_EQ(game, 8);  // a new cell every 7 frames
    EXPECT_EQ(cellsInASecond(true), game);
    EXPECT_EQ(cellsInASecond(false), game);
}
