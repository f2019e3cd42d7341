/*
 * Checks with tables of small worked cases which pairs of shapes collide and what penetration
 * vector they leave. Short factories build the shapes, Hit runs one ordered pair through Collide,
 * and ExpectPair runs both orders. Many cases sit exactly on a limit or just past it, because the
 * pairs differ there: two touching circles collide, a circle touching a box does not. The flag
 * passed to Collide switches off the crossing tests of segments and leaves a circle against a box
 * unchanged.
 */
#include "engine/physics/Collider.h"

#include <memory>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

using namespace ENGINE;

// Deleting a derived shape through unique_ptr<Collider> would be undefined behaviour without a
// virtual destructor, so this stops the build instead of leaving it to a test.
static_assert(std::has_virtual_destructor_v<Collider>, "shapes are deleted through Collider*");

namespace {

Collider_Circle Circle(float x, float y, float r) { return {{x, y, 0}, 0.0f, r}; }
// The same w and h are read in two ways: tests against boxes and circles take them as full sizes
// and halve them, while point and segment tests take them as distances from the centre.
Collider_AABB Box(float x, float y, float w, float h) { return {{x, y, 0}, 0.0f, w, h}; }
Collider_OBB Oriented(float x, float y, float w, float h, float degrees) { return {{x, y, 0}, degrees, w, h}; }
Collider_Point Point(float x, float y) { return {{x, y, 0}, 0.0f}; }
// The centre stays at the origin wherever the end points are, so the results have to come from the
// end points alone.
Collider_Line Line(float x1, float y1, float x2, float y2) { return {{0, 0, 0}, 0.0f, {x1, y1, 0}, {x2, y2, 0}}; }

// The physics step's call: a.Collide(result, b, flag) runs b's slot for a.
CollisionResult Hit(const Collider& a, const Collider& b, bool flag = false)
{
    CollisionResult result;
    // Starts from wrong values on purpose: a slot that returned without writing would leave the 9s
    // and the true flag, and the cases that expect a miss or a zero vector would fail.
    result.m_penetration = {9, 9, 9};  // every test writes all four values
    result.m_collided = true;
    a.Collide(result, b, flag);
    return result;
}

// Both orders of the pair.
void ExpectPair(const Collider& a, const Collider& b, bool expected, const std::string& what, bool flag = false)
{
    // For two different kinds the two calls reach two separate slots, so a disagreement between
    // them fails one of these lines. The vector is not compared here.
    EXPECT_EQ(Hit(a, b, flag).m_collided, expected) << what;
    EXPECT_EQ(Hit(b, a, flag).m_collided, expected) << what << " (swapped)";
}

void ExpectZero(const Vector2D& v, const std::string& what)
{
    // The comparison is exact but accepts -0.0, which equals 0.0.
    EXPECT_EQ(v.X, 0.0f) << what;
    EXPECT_EQ(v.Y, 0.0f) << what;
    EXPECT_EQ(v.Z, 0.0f) << what;
}

}  // namespace

TEST(Collider, DoubleDispatchRunsTheArgumentsSlotForTheReceiversKind)
{
    const auto circle = Circle(0, 0, 1);
    const auto box = Box(0, 0, 1, 1);
    const auto point = Point(0, 0);
    const auto line = Line(-1, 0, 1, 0);
    EXPECT_EQ(circle.GetType(), ColliderType::Circle);
    EXPECT_EQ(box.GetType(), ColliderType::AABB);
    EXPECT_EQ(Oriented(0, 0, 1, 1, 0).GetType(), ColliderType::OBB);
    EXPECT_EQ(point.GetType(), ColliderType::Point);
    EXPECT_EQ(line.GetType(), ColliderType::Line);
    std::unique_ptr<Collider> owned = std::make_unique<Collider_Circle>(Circle(0.5f, 0, 1));
    // The circle's centre (0.5, 0) lies on the side of the 1 x 1 box, so the distance is 0 against
    // a radius of 1.
    EXPECT_TRUE(Hit(*owned, box).m_collided);
    owned = std::make_unique<Collider_Point>(point);  // the old shape goes through Collider*
    EXPECT_TRUE(Hit(*owned, line).m_collided);
}

TEST(Collider, CircleAgainstCircleIncludesTouching)
{
    struct Case {
        Collider_Circle a, b;
        bool collided;
        const char* what;
    };
    // The limit is inclusive: centres 2 apart with radii 1 + 1 collide, 2.01 apart they do not,
    // and two zero radii at one centre give 0 <= 0. The last row has equal x and y, but 2.5 in z
    // exceeds the radii's sum of 2.
    const Case cases[] = {
        {Circle(0, 0, 1), Circle(2, 0, 1), true, "exactly touching"},
        {Circle(0, 0, 1), Circle(2.01f, 0, 1), false, "apart"},
        {Circle(0, 0, 1), Circle(0, 0, 0.1f), true, "inside"},
        {Circle(0, 0, 0), Circle(0, 0, 0), true, "zero radii at one centre"},
        {Circle(0, 0, 1), {{0, 0, 2.5f}, 0, 1}, false, "z counts"},
    };
    for (const Case& c : cases) {
        ExpectPair(c.a, c.b, c.collided, c.what);
        // The vector is zero on hits as well, so a caller learns only that circles touch, not how
        // deep.
        ExpectZero(Hit(c.a, c.b).m_penetration, c.what);
    }
}

TEST(Collider, CircleAgainstBoxIsStrictAndReturnsTheVectorToTheClosestPoint)
{
    struct Case {
        Collider_Circle c;
        Collider_AABB b;
        bool collided;
        Vector2D vector;
        const char* what;
    };
    // The vector runs from the circle's centre to the closest point of the box. A centre at (1.5,
    // 0) against sides at 1 gives (-0.5, 0), and 0.5 < 1 collides. At (2, 2) the closest point is
    // the corner (1, 1), whose distance of about 1.414 is below 1.5. Equality does not collide, so
    // a zero radius never does.
    const Case cases[] = {
        {Circle(0, 0, 0.5f), Box(0, 0, 2, 2), true, {0, 0, 0}, "centre inside: zero vector"},
        {Circle(2, 0, 1), Box(0, 0, 2, 2), false, {-1, 0, 0}, "distance equals radius"},
        {Circle(1.5f, 0, 1), Box(0, 0, 2, 2), true, {-0.5f, 0, 0}, "overlapping the right side"},
        {Circle(0, -3, 1), Box(0, 0, 2, 2), false, {0, 2, 0}, "apart above: vector still returned"},
        {Circle(2, 2, 1.5f), Box(0, 0, 2, 2), true, {-1, -1, 0}, "corner"},
        {Circle(0, 0, 0), Box(0, 0, 2, 2), false, {0, 0, 0}, "zero radius never below 0"},
    };
    for (const Case& c : cases) {
        // Both orders must give the same vector with the same sign, from circle to box, rather
        // than one reversed for the swapped call. The third run shows that the flag changes
        // nothing here.
        for (const CollisionResult& r : {Hit(c.c, c.b), Hit(c.b, c.c), Hit(c.c, c.b, true)}) {
            EXPECT_EQ(r.m_collided, c.collided) << c.what;
            EXPECT_FLOAT_EQ(r.m_penetration.X, c.vector.X) << c.what;
            EXPECT_FLOAT_EQ(r.m_penetration.Y, c.vector.Y) << c.what;
            EXPECT_EQ(r.m_penetration.Z, 0.0f) << c.what;
        }
    }
}

TEST(Collider, CircleAgainstOrientedBoxWorksInTheBoxFrame)
{
    struct Case {
        Collider_Circle c;
        Collider_OBB o;
        bool collided;
        const char* what;
    };
    // Turned by 90 degrees, the 2 x 1 box spans 1 either way in y and 0.5 in x. The circle at y =
    // 1.2 is 0.2 away, under its radius of 0.3; the one at x = 1.2 is 0.7 away and misses.
    const Case cases[] = {
        {Circle(0, 0, 0.1f), Oriented(0, 0, 2, 1, 30), true, "centre inside"},
        {Circle(1.25f, 0, 0.5f), Oriented(0, 0, 2, 1, 0), true, "unrotated, overlapping the side"},
        {Circle(1.5f, 0, 0.5f), Oriented(0, 0, 2, 1, 0), false, "unrotated, distance equals radius"},
        {Circle(0, 1.2f, 0.3f), Oriented(0, 0, 2, 1, 90), true, "turned 90: the long side now spans y"},
        {Circle(1.2f, 0, 0.3f), Oriented(0, 0, 2, 1, 90), false, "turned 90: the short side spans x"},
    };
    for (const Case& c : cases) ExpectPair(c.c, c.o, c.collided, c.what);

    const CollisionResult hit = Hit(Circle(1.25f, 0, 0.5f), Oriented(0, 0, 2, 1, 0));
    EXPECT_FLOAT_EQ(hit.m_penetration.X, -0.25f);
    EXPECT_FLOAT_EQ(hit.m_penetration.Y, 0.0f);
    // Unlike the axis-aligned box, which returns its vector on a miss too, the oriented box leaves
    // zero.
    ExpectZero(Hit(Circle(5, 0, 0.3f), Oriented(0, 0, 2, 1, 0)).m_penetration, "miss: zero vector");
}

TEST(Collider, OrientedBoxCollidesWithNothingButCircles)
{
    const auto o = Oriented(0, 0, 4, 4, 10);
    const Collider_AABB box = Box(0, 0, 4, 4);
    const Collider_Point point = Point(0, 0);
    const Collider_Line line = Line(-1, -1, 1, 1);
    const Collider_OBB other = Oriented(0, 0, 4, 4, 0);
    // All four shapes overlap the oriented box at the origin, so the false result comes from the
    // pair of kinds and not from distance.
    const Collider* shapes[] = {&box, &point, &line, &other};
    for (const Collider* s : shapes) {
        ExpectPair(o, *s, false, "OBB against kind " + std::to_string(static_cast<int>(s->GetType())));
        ExpectZero(Hit(o, *s).m_penetration, "OBB");
    }
}

TEST(Collider, BoxAgainstBoxUsesHalfExtentsAndZeroSizeNeverCollides)
{
    struct Case {
        Collider_AABB a, b;
        bool collided;
        const char* what;
    };
    // Each axis compares the centre distance with the sum of the half sizes, and equality counts:
    // 2 against 1 + 1. When that sum is 0 on an axis the boxes do not collide, even at one centre;
    // one zero-size box inside a 2 x 2 box still has a sum of 1 and does.
    const Case cases[] = {
        {Box(0, 0, 2, 2), Box(2, 0, 2, 2), true, "edges touching"},
        {Box(0, 0, 2, 2), Box(2.01f, 0, 2, 2), false, "apart in x"},
        {Box(0, 0, 2, 2), Box(0, 2.5f, 2, 2), false, "apart in y"},
        {Box(0, 0, 0, 0), Box(0, 0, 0, 0), false, "two zero-size boxes at one centre"},
        {Box(0, 0, 2, 0), Box(0, 0, 2, 0), false, "both of zero height"},
        {Box(0, 0, 0, 2), Box(0, 0, 0, 2), false, "both of zero width"},
        {Box(0, 0, 0, 0), Box(0, 0, 2, 2), true, "a zero-size box inside another"},
    };
    for (const Case& c : cases) {
        ExpectPair(c.a, c.b, c.collided, c.what);
        ExpectZero(Hit(c.a, c.b).m_penetration, c.what);
    }
}

TEST(Collider, PointTestsUseInclusiveBoundsAndTheFullBoxExtents)
{
    struct Case {
        // A reference lets one table hold several kinds of shape without slicing them to the base
        // class.
        const Collider& shape;
        Collider_Point p;
        bool collided;
        const char* what;
    };
    const auto circle = Circle(0, 0, 1);
    const auto box = Box(0, 0, 1, 1);
    const auto point = Point(1, 2);
    const auto line = Line(0, 0, 2, 2);
    // The box row at (1, 1) fails if the sizes are halved, as they are for box against box. The
    // point (0.8, 0.8) is outside the circle since 0.64 + 0.64 = 1.28 is above 1.
    const Case cases[] = {
        {circle, Point(1, 0), true, "on the circle"},
        {circle, Point(0.8f, 0.8f), false, "outside the circle"},
        {box, Point(1, 1), true, "box reaches the full width from its centre"},
        {box, Point(1.01f, 0), false, "just beyond the full width"},
        {point, Point(1, 2), true, "same point"},
        {point, Point(1, 2.0001f), false, "another point"},
        {line, Point(1, 1), true, "on the segment"},
        {line, Point(2, 2), true, "on its end point"},
        {line, Point(3, 3), false, "on the line beyond the end"},
        {line, Point(1, 1.01f), false, "beside the segment"},
    };
    for (const Case& c : cases) {
        ExpectPair(c.shape, c.p, c.collided, c.what);
        ExpectZero(Hit(c.shape, c.p).m_penetration, c.what);
    }
    EXPECT_TRUE(Hit(Point(0, 0), Point(0, 0)).m_collided);
    // The point is well inside the oriented box, yet this pair of kinds has no hit.
    EXPECT_FALSE(Hit(Point(0, 0), Oriented(0, 0, 5, 5, 0)).m_collided);
}

TEST(Collider, SegmentAgainstSegmentCrossesUnlessParallelOrFlagged)
{
    struct Case {
        Collider_Line a, b;
        bool flag;
        bool collided;
        const char* what;
    };
    // End points count as crossing, but parallel segments do not, even when one lies on top of the
    // other. Two zero-length segments at one spot give no hit either.
    const Case cases[] = {
        {Line(-1, 0, 1, 0), Line(0, -1, 0, 1), false, true, "crossing"},
        {Line(-1, 0, 1, 0), Line(1, -1, 1, 1), false, true, "touching at an end"},
        {Line(-1, 0, 1, 0), Line(2, -1, 2, 1), false, false, "would cross beyond the end"},
        {Line(-1, 0, 1, 0), Line(-1, 1, 1, 1), false, false, "parallel"},
        {Line(-1, 0, 1, 0), Line(-2, 0, 2, 0), false, false, "collinear overlapping"},
        {Line(-1, 0, 1, 0), Line(0, -1, 0, 1), true, false, "flag set"},
        {Line(0, 0, 0, 0), Line(0, 0, 0, 0), false, false, "zero length"},
    };
    for (const Case& c : cases) ExpectPair(c.a, c.b, c.collided, c.what, c.flag);
}

TEST(Collider, SegmentAgainstCircleTestsEndsFirstThenTheClosestPoint)
{
    struct Case {
        Collider_Line s;
        Collider_Circle c;
        bool flag;
        bool collided;
        const char* what;
    };
    // The two ends are tested whatever the flag says; the flag skips only the closest-point test.
    // The closest point is held to the segment: for (2, 0) to (3, 0) it is (2, 0), outside the
    // circle, though the endless line runs through the centre. A tangent at distance 1 counts as a
    // hit.
    const Case cases[] = {
        {Line(-3, 0, 3, 0), Circle(0, 0.5f, 1), false, true, "passing through"},
        {Line(-3, 1, 3, 1), Circle(0, 0, 1), false, true, "tangent"},
        {Line(-3, 1.1f, 3, 1.1f), Circle(0, 0, 1), false, false, "passing by"},
        {Line(-3, 0, 3, 0), Circle(0, 0.5f, 1), true, false, "through, but flag set"},
        {Line(0, 0, 3, 0), Circle(0, 0.5f, 1), true, true, "an end inside wins over the flag"},
        {Line(2, 0, 3, 0), Circle(0, 0, 1), false, false, "closest point is the near end, outside"},
        {Line(5, 5, 5, 5), Circle(0, 0, 1), false, false, "zero length, outside"},
    };
    for (const Case& c : cases) {
        ExpectPair(c.s, c.c, c.collided, c.what, c.flag);
        ExpectZero(Hit(c.s, c.c, c.flag).m_penetration, c.what);
    }
}

TEST(Collider, SegmentAgainstBoxUsesTheSidesOfTheFullExtentRectangle)
{
    // The sides run at the centre plus and minus the full width and height.
    const auto box = Box(0, 0, 1, 1);
    struct Case {
        Collider_Line s;
        bool flag;
        bool collided;
        const char* what;
    };
    // With the full extents the sides lie at -1 and 1, so the segment at y = 0.9 hits, while half
    // extents of 0.5 would miss it. An end inside counts even with the flag set. The last segment
    // points at the corner (-1, 1) but stops at (-2, 2).
    const Case cases[] = {
        {Line(0.5f, 0.5f, 5, 5), false, true, "an end inside"},
        {Line(0.5f, 0.5f, 5, 5), true, true, "an end inside, flag set"},
        {Line(-3, 0, 3, 0), false, true, "crossing left and right sides"},
        {Line(-3, 0.9f, 3, 0.9f), false, true, "crossing where only the full extent reaches"},
        {Line(-3, 0, 3, 0), true, false, "crossing, flag set"},
        {Line(-3, 2, 3, 2), false, false, "passing above"},
        {Line(2, -3, 2, 3), false, false, "passing beside"},
        {Line(-3, -3, 3, 3), false, true, "diagonal through the corners"},
        {Line(-3, 3, -2, 2), false, false, "near a corner, rejected early"},
    };
    for (const Case& c : cases) {
        ExpectPair(c.s, box, c.collided, c.what, c.flag);
        ExpectZero(Hit(c.s, box, c.flag).m_penetration, c.what);
    }
    // The segment passes 0.1 beside the single point such a box shrinks to.
    EXPECT_FALSE(Hit(Line(-3, 0.1f, 3, 0.1f), Box(0, 0, 0, 0)).m_collided) << "zero-size box";
}
