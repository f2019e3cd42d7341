// The docks' tiles: whole pixels that cover the display exactly, for any size.
#include "editor/EditorLayout.h"

#include <gtest/gtest.h>

using namespace ENGINE;

// Three facts together prove an exact cover: every tile lies inside the display, no two overlap,
// and their areas add up to the whole. At 1x1 this means that one tile holds the only pixel and
// all others are empty.
TEST(EditorLayout, TilesCoverTheDisplayWithoutOverlapForEverySize)
{
    const struct {
        int width;
        int height;
    } sizes[] = {{1920, 1080}, {1536, 864}, {1280, 720}, {800, 600}, {1, 1}, {0, 0}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const auto tiles = EditorLayout(size.width, size.height);
        long long area = 0;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const DockRect& tile = tiles[i];
            EXPECT_GE(tile.Width(), 0) << i;
            EXPECT_GE(tile.Height(), 0) << i;
            EXPECT_GE(tile.x0, 0) << i;
            EXPECT_GE(tile.y0, 0) << i;
            EXPECT_LE(tile.x1, size.width) << i;
            EXPECT_LE(tile.y1, size.height) << i;
            // Widened before multiplying, so the product is not limited to int.
            area += (long long)tile.Width() * tile.Height();
            for (std::size_t j = i + 1; j < tiles.size(); ++j) {
                const DockRect& other = tiles[j];
                // x1 and y1 lie just outside a tile, so tiles sharing an edge count as apart.
                // Empty tiles cover nothing, which the tiny sizes rely on.
                const bool apart = tile.x1 <= other.x0 || other.x1 <= tile.x0 || tile.y1 <= other.y0 ||
                                   other.y1 <= tile.y0 || tile.Width() == 0 || tile.Height() == 0 ||
                                   other.Width() == 0 || other.Height() == 0;
                EXPECT_TRUE(apart) << i << " overlaps " << j;
            }
        }
        EXPECT_EQ(area, (long long)size.width * size.height);
        EXPECT_EQ(EditorLayout(size.width, size.height), tiles) << "the same size gives the same tiles";
    }
}

TEST(EditorLayout, FullHdTilesSitWhereTheDocksBelong)
{
    const auto tiles = EditorLayout(1920, 1080);
    // Views side by side over the lower row, hierarchy and profiler on the left,
    // the inspector down the right.
    EXPECT_EQ(tiles[DockIndex::Inspector], (DockRect{1440, 0, 1920, 1080}));
    // The left column is a fifth of 1920, split at six tenths of 1080.
    EXPECT_EQ(tiles[DockIndex::Hierarchy], (DockRect{0, 0, 384, 648}));
    EXPECT_EQ(tiles[DockIndex::Profiler], (DockRect{0, 648, 384, 1080}));
    EXPECT_EQ(tiles[DockIndex::Framebuffer], (DockRect{384, 0, 912, 702}));
    EXPECT_EQ(tiles[DockIndex::GameScreen], (DockRect{912, 0, 1440, 702}));
    // File manager and console are 634 and 422 wide, together the 1056 of the two views above.
    EXPECT_EQ(tiles[DockIndex::FileManager], (DockRect{384, 702, 1018, 1080}));
    EXPECT_EQ(tiles[DockIndex::Console], (DockRect{1018, 702, 1440, 1080}));
}

TEST(EditorLayout, NegativeSizesCountAsEmpty)
{
    // Negative sizes must not turn tiles inside out.
    for (const DockRect& tile : EditorLayout(-5, -7)) {
        EXPECT_EQ(tile.Width(), 0);
        EXPECT_EQ(tile.Height(), 0);
    }
}
