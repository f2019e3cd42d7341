/*
 * Pins down the arithmetic and comparison rules of the vector type with literal values.
 * Comparisons run from a table that includes NaN, arithmetic from two fixed vectors, and the last
 * two tests cover division by zero and normalising a zero or NaN vector. The tests share no state,
 * so they can run in any order.
 */
#include "engine/ecs/Vector2D.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace ENGINE;

TEST(Vector2D, ComparisonsLookAtXAndYOnly)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vector2D a, b;
        bool eq, lt, le;
    };
    // The flags stand for ==, < and <=. In the second row X ties, so < fails while <= holds. The
    // NaN rows are false throughout, so <= cannot be rewritten as !(b < a), which would turn them
    // true.
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 99}, true, false, true},
        {{1, 2, 0}, {1, 2.5f, 0}, false, false, true},
        {{0, 0, 5}, {1, 1, -5}, false, true, true},
        {{0, 1, 0}, {1, 1, 0}, false, false, true},  // Y must be strictly smaller too
        {{1, 1, 0}, {1, 1, 0}, true, false, true},
        {{2, 0, 0}, {1, 1, 0}, false, false, false},
        {{nan, 1, 0}, {nan, 1, 0}, false, false, false},
        {{1, nan, 0}, {2, 2, 0}, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.eq) << c.a.X << "," << c.a.Y << " vs " << c.b.X << "," << c.b.Y;
        EXPECT_EQ(c.a < c.b, c.lt) << c.a.X << "," << c.a.Y << " vs " << c.b.X << "," << c.b.Y;
        EXPECT_EQ(c.a <= c.b, c.le) << c.a.X << "," << c.a.Y << " vs " << c.b.X << "," << c.b.Y;
    }
}

TEST(Vector2D, ArithmeticUsesAllThreeComponents)
{
    const Vector2D a(1, 2, 3), b(4, -5, 6);
    const Vector2D sum = a + b, diff = a - b, scaled = a * 2.0f, scaled2 = 2.0f * a, half = a / 2.0f, neg = -a;
    EXPECT_EQ(sum.Z, 9.0f);
    EXPECT_EQ(sum.Y, -3.0f);
    EXPECT_EQ(diff.X, -3.0f);
    EXPECT_EQ(diff.Z, -3.0f);
    EXPECT_EQ(scaled.Z, 6.0f);
    EXPECT_EQ(scaled2.Y, 4.0f);
    EXPECT_EQ(half.X, 0.5f);
    EXPECT_EQ(neg.Z, -3.0f);
    EXPECT_TRUE(std::signbit((-Vector2D(0, 0, 0)).X));  // the sign bit flips
    EXPECT_EQ(Dot(a, b), 4.0f - 10.0f + 18.0f);
    EXPECT_EQ(Length_Squared(a), 14.0f);
    // 9 + 16 + 144 = 169, whose root is 13; without Z the result would be 5.
    EXPECT_FLOAT_EQ(Length(Vector2D(3, 4, 12)), 13.0f);
    const Vector2D z = Cross(Vector2D(1, 0, 0), Vector2D(0, 1, 0));
    EXPECT_EQ(z.X, 0.0f);
    EXPECT_EQ(z.Y, 0.0f);
    EXPECT_EQ(z.Z, 1.0f);
}

TEST(Vector2D, DivisionByZeroGivesInfinitiesAndNaNWithoutError)
{
    const Vector2D v = Vector2D(1, 2, 0) / 0.0f;
    EXPECT_TRUE(std::isinf(v.X));
    EXPECT_TRUE(std::isinf(v.Y));
    EXPECT_TRUE(std::isnan(v.Z));
}

TEST(Vector2D, NormalizeChangesTheArgumentAndReturnsACopy)
{
    Vector2D v(3, 4, 0);
    const Vector2D r = Normalize(v);
    EXPECT_FLOAT_EQ(r.X, 0.6f);
    EXPECT_FLOAT_EQ(r.Y, 0.8f);
    EXPECT_EQ(r.Z, 0.0f);
    EXPECT_EQ(v.X, r.X);
    EXPECT_EQ(v.Y, r.Y);

    // A zero length must not be used as a divisor: 0 / 0 would turn the components into NaN.
    Vector2D zero(0, 0, 0);
    const Vector2D rz = Normalize(zero);
    EXPECT_EQ(rz.X, 0.0f);
    EXPECT_EQ(zero.Y, 0.0f);
    EXPECT_EQ(zero.Z, 0.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Dividing by the NaN length would make Y NaN as well, so Y still being 1 shows that nothing
    // was written.
    Vector2D bad(nan, 1, 0);
    Normalize(bad);
    EXPECT_EQ(bad.Y, 1.0f);  // a NaN length leaves it alone
}
