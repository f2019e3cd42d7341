#pragma once
// The pair search of the physics step: which shapes may collide at all. It
// only ever drops pairs that the collision tests would answer "no" for, so the
// step gives exactly what testing every pair gives, only sooner.
//
// Shapes whose reach cannot be bounded cheaply and safely (points and
// segments, whose tests reach past the box they sit in; anything with a
// non-finite place or size) and shapes far bigger than the typical moving one
// are kept "everywhere": they are paired with every other shape.
#include <span>
#include <vector>

#include "engine/physics/Collider.h"

namespace ENGINE {

// An axis-aligned box around everything a shape can collide with, widened a
// little so float rounding in the tests never reaches past it.
struct ShapeBounds {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    bool everywhere = true;  // no usable box: pair with everything
};

ShapeBounds BoundsOf(const Collider& shape);

bool Overlap(const ShapeBounds& a, const ShapeBounds& b);

class BroadPhase {
public:
    // Finds the candidate pairs among the shapes as the physics step lists
    // them: each dynamic shape against every static one and against every
    // later dynamic one. The shapes' centres must be in place.
    void Find(std::span<const Collider* const> dynamicShapes, std::span<const Collider* const> staticShapes);

    // The static indices that dynamic shape i may collide with, ascending.
    std::span<const int> StaticCandidates(int i) const;
    // The dynamic indices k > i that dynamic shape i may collide with, ascending.
    std::span<const int> DynamicCandidates(int i) const;

private:
    void PlanGrid();
    void FillGrid();
    void Query(int i);
    bool CellRange(const ShapeBounds& b, int& x0, int& y0, int& x1, int& y1) const;

    std::vector<ShapeBounds> m_dynamic;
    std::vector<ShapeBounds> m_static;
    std::vector<int> m_everywhereDynamic;  // ascending
    std::vector<int> m_everywhereStatic;   // ascending

    // A uniform grid over the dynamic shapes; statics are clipped to it. Cell
    // contents are codes: dynamic i is 2i, static j is 2j + 1.
    ShapeBounds m_region;
    double m_invCell = 1.0;
    int m_cols = 0;
    int m_rows = 0;
    std::vector<int> m_cellStart;
    std::vector<int> m_cellItems;
    std::vector<int> m_cellFill;
    std::vector<char> m_inGridDynamic;
    std::vector<char> m_inGridStatic;
    struct CellBox {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    };
    std::vector<CellBox> m_dynamicCells;
    std::vector<CellBox> m_staticCells;

    // Seen marks for the query of one dynamic shape (its index + 1).
    std::vector<int> m_seenDynamic;
    std::vector<int> m_seenStatic;

    std::vector<int> m_staticStart;
    std::vector<int> m_staticCandidates;
    std::vector<int> m_dynamicStart;
    std::vector<int> m_dynamicCandidates;
    std::vector<float> m_scratch;
};

}  // namespace ENGINE
