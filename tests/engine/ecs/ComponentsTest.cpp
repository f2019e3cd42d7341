// The component accessors that do more than store a value.
#include <gtest/gtest.h>

#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"

using namespace ENGINE;

// Setters for position, size and rotation just store numbers, and SetColliderType turns the stored
// numbers into a new shape. A caller that changes a size has to call SetColliderType afterwards,
// even with the same type, before the shape shows it.
TEST(ECSCollider, ShapeIsRebuiltOnlyBySetColliderType)
{
    ECSCollider c;
    c.SetGlobalPosition(2, 3, 0);
    c.SetWidth(3);
    EXPECT_EQ(static_cast<Collider_Circle*>(c.GetCollider())->GetRadius(), 0.5f) << "not rebuilt by SetWidth";
    c.SetColliderType(ColliderType::Circle);
    auto* circle = dynamic_cast<Collider_Circle*>(c.GetCollider());
    ASSERT_NE(circle, nullptr);
    // The radius is half the width: 3 / 2 = 1.5, against the 0.5 of the shape made by the
    // constructor.
    EXPECT_EQ(circle->GetRadius(), 1.5f);
    EXPECT_EQ(circle->GetCenter().X, 2.0f);

    c.SetRotation(45);
    c.SetWidth(2);
    c.SetHeight(1);
    c.SetColliderType(ColliderType::OBB);
    auto* obb = dynamic_cast<Collider_OBB*>(c.GetCollider());
    ASSERT_NE(obb, nullptr);
    EXPECT_EQ(obb->GetRotation(), 45.0f);
    EXPECT_EQ(obb->GetWidth(), 2.0f);
    EXPECT_EQ(obb->GetHeight(), 1.0f);
    EXPECT_EQ(obb->GetCenter().Y, 3.0f);

    c.SetColliderType(ColliderType::AABB);
    auto* box = dynamic_cast<Collider_AABB*>(c.GetCollider());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetRotation(), 0.0f) << "boxes are built unturned";

    // Comparing the pointer rather than the type shows that the value 7 leaves the very same
    // object in place.
    const Collider* kept = c.GetCollider();
    c.SetColliderType(static_cast<ColliderType>(7));
    EXPECT_EQ(c.GetCollider(), kept) << "not a shape: the shape stays";

    c.SetColliderType(ColliderType::Point);
    EXPECT_EQ(c.GetCollider()->GetCenter().X, 0.0f) << "points are built at the origin";
    c.SetColliderType(ColliderType::Line);
    auto* line = dynamic_cast<Collider_Line*>(c.GetCollider());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetEnd().X, 0.0f);
}

TEST(ECSAnimator, GridSettersUpdateStepsAndTheFirstCellWithoutRewinding)
{
    ECSAnimator a;
    a.SetFrameCounter(5);
    a.SetWidth(4);
    a.SetHeight(2);
    // The grid has 4 * 2 = 8 cells, and the steps are 1 / 4 = 0.25 across and 1 / 2 = 0.5 down.
    EXPECT_EQ(a.GetTotalFrames(), 8);
    EXPECT_EQ(a.GetTextureOffsetX(), 0.25f);
    EXPECT_EQ(a.GetTextureOffsetY(), 0.5f);
    const auto& uv = a.GetTexCoords();
    EXPECT_EQ(uv[0], 0.25f);  // U0
    EXPECT_EQ(uv[2], 0.25f);  // U1
    EXPECT_EQ(uv[1], 0.5f);   // V0
    EXPECT_EQ(uv[7], 0.5f);   // V3
    EXPECT_EQ(uv[4], 0.0f);   // U2 as constructed
    EXPECT_EQ(uv[6], 0.0f);   // U3
    EXPECT_EQ(uv[3], 0.0f);   // V1
    EXPECT_EQ(a.GetFrameCounter(), 5);

    // Filling the array with 9 proves that SetLoop writes all eight coordinates, zeros included,
    // besides setting the counter back to 0.
    a.GetTexCoords() = {9, 9, 9, 9, 9, 9, 9, 9};
    a.SetLoop(true);
    EXPECT_EQ(a.GetFrameCounter(), 0);
    const std::array<float, 8> rewound = {0.25f, 0.5f, 0.25f, 0, 0, 0, 0, 0.5f};
    EXPECT_EQ(a.GetTexCoords(), rewound);
}

TEST(ECSGraphics, LayerNumberFallsBackToDefaultAndUnknownTexturesKeepTheSize)
{
    ECSGraphics g;
    const struct {
        int stored, number;
    } layers[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {7, 1}, {-1, 1}};
    // 7 and -1 name no layer: the raw value is still stored and returned by GetLayerType, while
    // GetLayerTypeNumber answers 1 for them.
    for (const auto& l : layers) {
        g.SetLayerType(static_cast<LayerType>(l.stored));
        EXPECT_EQ(static_cast<int>(g.GetLayerType()), l.stored);
        EXPECT_EQ(g.GetLayerTypeNumber(), l.number) << l.stored;
    }

    g.SetTexture("Tree");  // nothing of that name is registered
    EXPECT_EQ(g.GetTexName(), "Tree");
    EXPECT_EQ(g.GetTexture(), nullptr);
    EXPECT_EQ(g.GetTextureWidth(), 0);
    g.Reset();
    EXPECT_EQ(g.GetTexName(), "NONE");
}

TEST(ECSCamera, ResetZoomIsOneNotTheConstructorsFive)
{
    ECSCamera cam;
    // 7 differs from both the 5 of the constructor and the 1 of Reset, so neither value can pass
    // by accident.
    cam.SetZoom(7);
    cam.SetMain(true);
    cam.Reset();
    EXPECT_EQ(cam.GetZoom(), 1.0f);
    EXPECT_FALSE(cam.IsMain());
    EXPECT_EQ(ECSCamera().GetZoom(), 5.0f);
}
