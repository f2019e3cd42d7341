/*
 * Decides whether two shapes collide, with one free function holding the geometry for each pair of
 * kinds that can. Collide makes a virtual call on the other shape, and the CollideWith method it
 * lands in hands both shapes to the matching function, or answers "no" for pairs that never
 * collide. Each path ends in Answer, which fills the caller's result and returns that same object.
 * The tests only read the shapes and keep no state between calls, so their order does not matter.
 */
#include "engine/physics/Collider.h"

#include <cmath>

namespace ENGINE {

namespace {

// Written out rather than std::clamp, which is undefined for a negative size.
float Clamp(float v, float lo, float hi) { return std::fmin(std::fmax(v, lo), hi); }

// Writes both fields even on a miss. The physics step reuses one result for many pairs, so a field
// left alone would still hold the previous pair's value; leaving out the vector resets it to the
// default.
CollisionResult& Answer(CollisionResult& result, bool collided, const Vector2D& penetration = {})
{
    result.m_penetration = penetration;
    result.m_collided = collided;
    return result;
}

struct Segment {
    float x1, y1, x2, y2;
};

Segment SegmentOf(const Collider_Line& line)
{
    const Vector2D a = line.GetStart();
    const Vector2D b = line.GetEnd();
    return {a.X, a.Y, b.X, b.Y};
}

// Compares squared lengths, which saves the root. The rim counts as inside, and a radius of 0
// accepts only the exact centre.
bool PointInCircle(float px, float py, const Collider_Circle& c)
{
    const Vector2D cc = c.GetCenter();
    const float dx = px - cc.X;
    const float dy = py - cc.Y;
    return dx * dx + dy * dy <= c.GetRadius() * c.GetRadius();
}

// The rectangle reaches the full width and height from the centre, not half.
bool PointInBox(float px, float py, const Collider_AABB& b)
{
    // With centre 0 and width 2, x from -2 to 2 is accepted, while the box tests that halve the
    // width reach only from -1 to 1. Edges count as inside.
    const Vector2D bc = b.GetCenter();
    const float w = b.GetWidth();
    const float h = b.GetHeight();
    return bc.X - w <= px && px <= bc.X + w && bc.Y - h <= py && py <= bc.Y + h;
}

// Boxes of zero height on both sides (or zero width on both) never collide.
bool BoxesOverlap(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2)
{
    // Touching counts: widths 4 and 2 reach 2 + 1 = 3, so centres 3 apart on x still overlap on
    // that axis. One flat box is accepted as long as the other has some extent on the same axis.
    return (h1 != 0.0f || h2 != 0.0f) && (w1 != 0.0f || w2 != 0.0f) && w1 / 2 + w2 / 2 >= std::fabs(x1 - x2) &&
           h1 / 2 + h2 / 2 >= std::fabs(y1 - y2);
}

// Exact float equality with no tolerance, unlike a point against a segment.
CollisionResult& SamePoint(CollisionResult& result, const Collider_Point& p, const Collider_Point& q)
{
    const Vector2D a = p.GetCenter();
    const Vector2D b = q.GetCenter();
    return Answer(result, a.X == b.X && a.Y == b.Y);
}

CollisionResult& PointCircle(CollisionResult& result, const Collider_Point& p, const Collider_Circle& c)
{
    return Answer(result, PointInCircle(p.GetCenter().X, p.GetCenter().Y, c));
}

// Circles that just touch collide, since the squared distance may equal the squared reach.
CollisionResult& CircleCircle(CollisionResult& result, const Collider_Circle& a, const Collider_Circle& b)
{
    const Vector2D d = a.GetCenter() - b.GetCenter();
    const float reach = a.GetRadius() + b.GetRadius();
    return Answer(result, Length_Squared(d) <= reach * reach);
}

// Uses the full-extent rectangle of PointInBox, so a point can hit a box at a distance where
// another box of tiny size would miss it.
CollisionResult& PointBox(CollisionResult& result, const Collider_Point& p, const Collider_AABB& b)
{
    return Answer(result, PointInBox(p.GetCenter().X, p.GetCenter().Y, b));
}

CollisionResult& BoxBox(CollisionResult& result, const Collider_AABB& a, const Collider_AABB& b)
{
    const Vector2D ac = a.GetCenter();
    const Vector2D bc = b.GetCenter();
    return Answer(result,
                  BoxesOverlap(ac.X, ac.Y, a.GetWidth(), a.GetHeight(), bc.X, bc.Y, b.GetWidth(), b.GetHeight()));
}

// The vector from the circle's centre to the closest point of the box, in both
// outcomes; a centre inside the box gives a zero vector and collides.
CollisionResult& CircleBox(CollisionResult& result, const Collider_Circle& c, const Collider_AABB& b)
{
    const Vector2D cc = c.GetCenter();
    const Vector2D bc = b.GetCenter();
    const float halfW = b.GetWidth() / 2;
    const float halfH = b.GetHeight() / 2;
    // Clamping the centre's offset to the half extents gives the closest point. For a box at 0 of
    // width 8 and a circle at (5, 0), the offset 5 becomes 4 and the vector is (-1, 0).
    const float closestX = bc.X + Clamp(cc.X - bc.X, -halfW, halfW);
    const float closestY = bc.Y + Clamp(cc.Y - bc.Y, -halfH, halfH);
    const Vector2D toClosest(closestX - cc.X, closestY - cc.Y, 0.0f);
    // Strictly less, so a circle that only touches the box misses, and so does one of radius 0.
    // The vector is passed on a miss too.
    return Answer(result, Length(toClosest) < c.GetRadius(), toClosest);
}

// The circle's centre is turned into the box's frame; the vector is expressed
// in that frame.
CollisionResult& CircleOrientedBox(CollisionResult& result, const Collider_Circle& c, const Collider_OBB& o)
{
    const Vector2D cc = c.GetCenter();
    const Vector2D oc = o.GetCenter();
    // The negated angle undoes the box's turn, so the box can be treated as axis-aligned around
    // its own centre.
    const float a = -(o.GetRotation() * kDegreesToRadians);
    const float cosA = std::cos(a);
    const float sinA = std::sin(a);
    // Take a box at the origin, 4 wide and 2 high, turned by 90 degrees, and a circle at (0, 3) of
    // radius 1.5. The centre turns to (3, 0), the closest point is (2, 0) and the distance 1 is a
    // hit with vector (-1, 0); in world axes that direction is (0, -1).
    const float qx = (cc.X - oc.X) * cosA - (cc.Y - oc.Y) * sinA + oc.X;
    const float qy = (cc.X - oc.X) * sinA + (cc.Y - oc.Y) * cosA + oc.Y;
    const float kx = Clamp(qx, oc.X - o.GetWidth() / 2, oc.X + o.GetWidth() / 2);
    const float ky = Clamp(qy, oc.Y - o.GetHeight() / 2, oc.Y + o.GetHeight() / 2);
    const float m = std::sqrt((qx - kx) * (qx - kx) + (qy - ky) * (qy - ky));
    if (m < c.GetRadius()) return Answer(result, true, Vector2D(kx - qx, ky - qy, 0.0f));
    return Answer(result, false);
}

// Receiver s against argument t. Parallel segments (den 0) never collide.
bool SegmentsCross(const Segment& s, const Segment& t, bool flag)
{
    // A set flag rules out any crossing, so callers that should still hit must test end points
    // first.
    if (flag) return false;
    const float den = (s.x2 - s.x1) * (t.y2 - t.y1) - (s.y2 - s.y1) * (t.x2 - t.x1);
    // Also guards the divisions below. Segments lying on top of each other and segments of zero
    // length end here as well.
    if (den == 0.0f) return false;
    // ua is the crossing's fraction along s and ub its fraction along t; both must lie in 0 to 1,
    // ends included. For s from (0, 0) to (4, 0) and t from (1, -1) to (1, 3), den is 16 and both
    // come to 0.25, which is the point (1, 0).
    const float ua = ((t.x2 - t.x1) * (s.y1 - t.y1) - (s.x1 - t.x1) * (t.y2 - t.y1)) / den;
    const float ub = ((s.x2 - s.x1) * (s.y1 - t.y1) - (s.y2 - s.y1) * (s.x1 - t.x1)) / den;
    return 0.0f <= ua && ua <= 1.0f && 0.0f <= ub && ub <= 1.0f;
}

CollisionResult& SegmentSegment(CollisionResult& result, const Collider_Line& s, const Collider_Line& t, bool flag)
{
    return Answer(result, SegmentsCross(SegmentOf(s), SegmentOf(t), flag));
}

CollisionResult& SegmentCircle(CollisionResult& result, const Collider_Line& line, const Collider_Circle& c, bool flag)
{
    const Segment s = SegmentOf(line);
    // Comes before the flag check, so an end point inside the circle collides even when the flag
    // is set; the flag only drops hits along the middle.
    if (PointInCircle(s.x1, s.y1, c) || PointInCircle(s.x2, s.y2, c)) return Answer(result, true);
    if (flag) return Answer(result, false);
    const float dx = s.x2 - s.x1;
    const float dy = s.y2 - s.y1;
    const float lengthSq = dx * dx + dy * dy;
    if (lengthSq == 0.0f) return Answer(result, false);  // its only point was tested above
    const Vector2D cc = c.GetCenter();
    // Projects the centre onto the segment and clamps to its ends. From (0, 0) to (10, 0) with a
    // centre at (4, 1), t is 40 / 100 = 0.4, so the nearest point is (4, 0) at distance 1.
    const float t = Clamp(((cc.X - s.x1) * dx + (cc.Y - s.y1) * dy) / lengthSq, 0.0f, 1.0f);
    const float ex = s.x1 + t * dx - cc.X;
    const float ey = s.y1 + t * dy - cc.Y;
    return Answer(result, ex * ex + ey * ey <= c.GetRadius() * c.GetRadius());
}

// Either end point in the box collides whatever the flag. Otherwise the
// segment's bounding box is first checked against the rectangle the sides span
// (the rectangle of PointInBox), then the sides left, bottom, right and top.
CollisionResult& SegmentBox(CollisionResult& result, const Collider_Line& line, const Collider_AABB& b, bool flag)
{
    const Segment s = SegmentOf(line);
    if (PointInBox(s.x1, s.y1, b) || PointInBox(s.x2, s.y2, b)) return Answer(result, true);

    const Vector2D bc = b.GetCenter();
    const float w = b.GetWidth();
    const float h = b.GetHeight();
    const float dx = s.x2 - s.x1;
    const float dy = s.y2 - s.y1;
    // BoxesOverlap halves its extents, so the doubled sizes make it reach the full w and h. The
    // segment's box is given by its midpoint and absolute spans, as dx and dy may be negative. A
    // miss here spares the four side tests.
    if (!BoxesOverlap(bc.X, bc.Y, 2 * w, 2 * h, s.x1 + dx / 2, s.y1 + dy / 2, std::fabs(dx), std::fabs(dy)))
        return Answer(result, false);

    const Segment sides[4] = {
        {bc.X - w, bc.Y - h, bc.X - w, bc.Y + h},  // left
        {bc.X - w, bc.Y + h, bc.X + w, bc.Y + h},  // bottom
        {bc.X + w, bc.Y + h, bc.X + w, bc.Y - h},  // right
        {bc.X + w, bc.Y - h, bc.X - w, bc.Y - h},  // top
    };
    // SegmentsCross answers false for each side when the flag is set, so then only the end point
    // test above can report a hit.
    for (const Segment& side : sides)
        if (SegmentsCross(side, s, flag)) return Answer(result, !flag);
    return Answer(result, false);
}

// Touching means lying within kPointOnSegmentTolerance of the segment.
CollisionResult& PointSegment(CollisionResult& result, const Collider_Point& p, const Collider_Line& line)
{
    const Segment s = SegmentOf(line);
    const Vector2D pc = p.GetCenter();
    const float dx = s.x2 - s.x1;
    const float dy = s.y2 - s.y1;
    const float lengthSq = dx * dx + dy * dy;
    // A segment of zero length is measured from its start point, without dividing by zero.
    const float t = lengthSq == 0.0f ? 0.0f : Clamp(((pc.X - s.x1) * dx + (pc.Y - s.y1) * dy) / lengthSq, 0.0f, 1.0f);
    const float ex = s.x1 + t * dx - pc.X;
    const float ey = s.y1 + t * dy - pc.Y;
    return Answer(result, ex * ex + ey * ey <= kPointOnSegmentTolerance * kPointOnSegmentTolerance);
}

}  // namespace

// Receiver AABB.
CollisionResult& Collider_AABB::CollideWithCircle(CollisionResult& r, const Collider_Circle& o, bool) const
{
    // Arguments go by kind, not by receiver, so the vector runs from the circle to the box
    // whichever shape was asked.
    return CircleBox(r, o, *this);
}
CollisionResult& Collider_AABB::CollideWithPoint(CollisionResult& r, const Collider_Point& o, bool) const
{
    return PointBox(r, o, *this);
}
CollisionResult& Collider_AABB::CollideWithLine(CollisionResult& r, const Collider_Line& o, bool flag) const
{
    return SegmentBox(r, o, *this, flag);
}
// Boxes of the two kinds never collide, yet the result is still written so no earlier answer
// survives.
CollisionResult& Collider_AABB::CollideWithOBB(CollisionResult& r, const Collider_OBB&, bool) const
{
    return Answer(r, false);
}
CollisionResult& Collider_AABB::CollideWithAABB(CollisionResult& r, const Collider_AABB& o, bool) const
{
    return BoxBox(r, *this, o);
}
// The shape's own kind is fixed by the method name and the other's by the virtual call. The roles
// swap here, so the flag, passed on unchanged, now describes the receiver of CollideWithAABB when
// the physics step calls.
CollisionResult& Collider_AABB::Collide(CollisionResult& r, const Collider& other, bool flag) const
{
    return other.CollideWithAABB(r, *this, flag);
}

// Receiver Circle.
CollisionResult& Collider_Circle::CollideWithCircle(CollisionResult& r, const Collider_Circle& o, bool) const
{
    return CircleCircle(r, *this, o);
}
CollisionResult& Collider_Circle::CollideWithPoint(CollisionResult& r, const Collider_Point& o, bool) const
{
    return PointCircle(r, o, *this);
}
// The flag matters here because a line is involved; the circle's other tests ignore it.
CollisionResult& Collider_Circle::CollideWithLine(CollisionResult& r, const Collider_Line& o, bool flag) const
{
    return SegmentCircle(r, o, *this, flag);
}
CollisionResult& Collider_Circle::CollideWithOBB(CollisionResult& r, const Collider_OBB& o, bool) const
{
    return CircleOrientedBox(r, *this, o);
}
CollisionResult& Collider_Circle::CollideWithAABB(CollisionResult& r, const Collider_AABB& o, bool) const
{
    return CircleBox(r, *this, o);
}
CollisionResult& Collider_Circle::Collide(CollisionResult& r, const Collider& other, bool flag) const
{
    return other.CollideWithCircle(r, *this, flag);
}

// Receiver OBB: only circles.
CollisionResult& Collider_OBB::CollideWithCircle(CollisionResult& r, const Collider_Circle& o, bool) const
{
    return CircleOrientedBox(r, o, *this);
}
CollisionResult& Collider_OBB::CollideWithPoint(CollisionResult& r, const Collider_Point&, bool) const
{
    return Answer(r, false);
}
CollisionResult& Collider_OBB::CollideWithLine(CollisionResult& r, const Collider_Line&, bool) const
{
    return Answer(r, false);
}
CollisionResult& Collider_OBB::CollideWithOBB(CollisionResult& r, const Collider_OBB&, bool) const
{
    return Answer(r, false);
}
CollisionResult& Collider_OBB::CollideWithAABB(CollisionResult& r, const Collider_AABB&, bool) const
{
    return Answer(r, false);
}
CollisionResult& Collider_OBB::Collide(CollisionResult& r, const Collider& other, bool flag) const
{
    return other.CollideWithOBB(r, *this, flag);
}

// Receiver Point.
CollisionResult& Collider_Point::CollideWithCircle(CollisionResult& r, const Collider_Circle& o, bool) const
{
    return PointCircle(r, *this, o);
}
CollisionResult& Collider_Point::CollideWithPoint(CollisionResult& r, const Collider_Point& o, bool) const
{
    return SamePoint(r, *this, o);
}
// A point on a line collides whatever the flag, unlike a circle or box that the line merely passes
// through.
CollisionResult& Collider_Point::CollideWithLine(CollisionResult& r, const Collider_Line& o, bool) const
{
    return PointSegment(r, *this, o);
}
CollisionResult& Collider_Point::CollideWithOBB(CollisionResult& r, const Collider_OBB&, bool) const
{
    return Answer(r, false);
}
CollisionResult& Collider_Point::CollideWithAABB(CollisionResult& r, const Collider_AABB& o, bool) const
{
    return PointBox(r, *this, o);
}
CollisionResult& Collider_Point::Collide(CollisionResult& r, const Collider& other, bool flag) const
{
    return other.CollideWithPoint(r, *this, flag);
}

// Receiver Line.
CollisionResult& Collider_Line::CollideWithCircle(CollisionResult& r, const Collider_Circle& o, bool flag) const
{
    return SegmentCircle(r, *this, o, flag);
}
CollisionResult& Collider_Line::CollideWithPoint(CollisionResult& r, const Collider_Point& o, bool) const
{
    return PointSegment(r, o, *this);
}
// This shape becomes s and the argument t. Neither end points nor overlap get special treatment,
// so a set flag means no hit at all.
CollisionResult& Collider_Line::CollideWithLine(CollisionResult& r, const Collider_Line& o, bool flag) const
{
    return SegmentSegment(r, *this, o, flag);
}
CollisionResult& Collider_Line::CollideWithOBB(CollisionResult& r, const Collider_OBB&, bool) const
{
    return Answer(r, false);
}
CollisionResult& Collider_Line::CollideWithAABB(CollisionResult& r, const Collider_AABB& o, bool flag) const
{
    return SegmentBox(r, *this, o, flag);
}
CollisionResult& Collider_Line::Collide(CollisionResult& r, const Collider& other, bool flag) const
{
    return other.CollideWithLine(r, *this, flag);
}

}  // namespace ENGINE
