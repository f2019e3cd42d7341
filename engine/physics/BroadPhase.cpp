#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>

namespace ENGINE {

namespace {

// Widening of every box: an absolute part for shapes of size 0 and a part
// relative to the coordinates, far above the few float roundings of a test.
constexpr double kMarginAbsolute = 1.0e-4;
constexpr double kMarginRelative = 1.0e-5;

// A dynamic shape this many times wider than the median one is scanned
// against everything rather than coarsening the grid for all.
constexpr float kLargeFactor = 8.0f;
// A static shape covering more cells than this is scanned against every
// dynamic one rather than written into each cell.
constexpr long kMaxStaticCells = 256;
// The grid has at most this many cells per dynamic shape (and at least 64).
constexpr long kCellsPerShape = 4;

ShapeBounds Box(double cx, double cy, double halfX, double halfY)
{
    const double margin = kMarginAbsolute + kMarginRelative * (std::fabs(cx) + std::fabs(cy) + halfX + halfY);
    ShapeBounds b;
    b.minX = static_cast<float>(cx - halfX - margin);
    b.maxX = static_cast<float>(cx + halfX + margin);
    b.minY = static_cast<float>(cy - halfY - margin);
    b.maxY = static_cast<float>(cy + halfY + margin);
    b.everywhere = !(std::isfinite(b.minX) && std::isfinite(b.maxX) && std::isfinite(b.minY) && std::isfinite(b.maxY));
    return b;
}

float Extent(const ShapeBounds& b) { return std::max(b.maxX - b.minX, b.maxY - b.minY); }

}  // namespace

// Circles reach |radius| (a negative radius still collides with circles);
// axis-aligned boxes half their extents (a negative size clamps inside the
// same box); oriented boxes half their diagonal whatever the rotation.
ShapeBounds BoundsOf(const Collider& shape)
{
    const Vector2D c = shape.GetCenter();
    switch (shape.GetType()) {
    case ColliderType::Circle: {
        const double r = std::fabs(static_cast<const Collider_Circle&>(shape).GetRadius());
        return Box(c.X, c.Y, r, r);
    }
    case ColliderType::AABB: {
        const auto& box = static_cast<const Collider_AABB&>(shape);
        return Box(c.X, c.Y, std::fabs(box.GetWidth()) / 2, std::fabs(box.GetHeight()) / 2);
    }
    case ColliderType::OBB: {
        const auto& box = static_cast<const Collider_OBB&>(shape);
        if (!std::isfinite(box.GetRotation())) return {};
        const double half = std::hypot(double(box.GetWidth()), double(box.GetHeight())) / 2;
        return Box(c.X, c.Y, half, half);
    }
    default: return {};  // points and segments test against more than a box around them
    }
}

bool Overlap(const ShapeBounds& a, const ShapeBounds& b)
{
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

std::span<const int> BroadPhase::StaticCandidates(int i) const
{
    return {m_staticCandidates.data() + m_staticStart[i], m_staticCandidates.data() + m_staticStart[i + 1]};
}

std::span<const int> BroadPhase::DynamicCandidates(int i) const
{
    return {m_dynamicCandidates.data() + m_dynamicStart[i], m_dynamicCandidates.data() + m_dynamicStart[i + 1]};
}

void BroadPhase::Find(std::span<const Collider* const> dynamicShapes, std::span<const Collider* const> staticShapes)
{
    const int nd = static_cast<int>(dynamicShapes.size());
    const int ns = static_cast<int>(staticShapes.size());
    m_dynamic.resize(nd);
    m_static.resize(ns);
    for (int i = 0; i < nd; ++i) m_dynamic[i] = BoundsOf(*dynamicShapes[i]);
    for (int j = 0; j < ns; ++j) m_static[j] = BoundsOf(*staticShapes[j]);

    PlanGrid();
    FillGrid();

    m_seenDynamic.assign(nd, 0);
    m_seenStatic.assign(ns, 0);
    m_staticStart.assign(1, 0);
    m_dynamicStart.assign(1, 0);
    m_staticCandidates.clear();
    m_dynamicCandidates.clear();
    for (int i = 0; i < nd; ++i) Query(i);
}

// Cells about the size of the median dynamic shape, over the box that holds
// the dynamic shapes, coarsened until the grid is small.
void BroadPhase::PlanGrid()
{
    const int nd = static_cast<int>(m_dynamic.size());
    m_everywhereDynamic.clear();
    m_everywhereStatic.clear();
    m_cols = m_rows = 0;

    m_scratch.clear();
    for (const ShapeBounds& b : m_dynamic)
        if (!b.everywhere) m_scratch.push_back(Extent(b));
    float median = 0.0f;
    if (!m_scratch.empty()) {
        auto mid = m_scratch.begin() + m_scratch.size() / 2;
        std::nth_element(m_scratch.begin(), mid, m_scratch.end());
        median = *mid;
    }

    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < nd; ++i) {
        const ShapeBounds& b = m_dynamic[i];
        if (b.everywhere || Extent(b) > median * kLargeFactor) {
            m_everywhereDynamic.push_back(i);
            continue;
        }
        if (!any) {
            minX = b.minX, minY = b.minY, maxX = b.maxX, maxY = b.maxY;
            any = true;
        } else {
            minX = std::min(minX, double(b.minX)), minY = std::min(minY, double(b.minY));
            maxX = std::max(maxX, double(b.maxX)), maxY = std::max(maxY, double(b.maxY));
        }
    }
    if (!any) return;

    const long count = nd - static_cast<long>(m_everywhereDynamic.size());
    const double cap = static_cast<double>(std::max(64L, kCellsPerShape * count));
    double cell = std::max(double(median), 1.0e-6);
    double cols = 0, rows = 0;
    for (;;) {
        cols = std::max(1.0, std::ceil((maxX - minX) / cell));
        rows = std::max(1.0, std::ceil((maxY - minY) / cell));
        if (cols * rows <= cap) break;
        cell *= std::max(1.25, std::sqrt(cols * rows / cap));
    }
    m_region.minX = static_cast<float>(minX);
    m_region.minY = static_cast<float>(minY);
    m_region.maxX = static_cast<float>(maxX);
    m_region.maxY = static_cast<float>(maxY);
    m_region.everywhere = false;
    m_invCell = 1.0 / cell;
    m_cols = static_cast<int>(cols);
    m_rows = static_cast<int>(rows);
}

// False when the box lies wholly off the grid; else the cell range, clamped so
// that float rounding at the grid's edges can never lose a shape.
bool BroadPhase::CellRange(const ShapeBounds& b, int& x0, int& y0, int& x1, int& y1) const
{
    if (!Overlap(b, m_region)) return false;
    // Clamped first, so truncation is the floor.
    auto column = [this](float x) {
        return static_cast<int>(std::clamp((double(x) - m_region.minX) * m_invCell, 0.0, double(m_cols - 1)));
    };
    auto row = [this](float y) {
        return static_cast<int>(std::clamp((double(y) - m_region.minY) * m_invCell, 0.0, double(m_rows - 1)));
    };
    x0 = column(b.minX);
    x1 = column(b.maxX);
    y0 = row(b.minY);
    y1 = row(b.maxY);
    return true;
}

void BroadPhase::FillGrid()
{
    const int nd = static_cast<int>(m_dynamic.size());
    const int ns = static_cast<int>(m_static.size());
    const long cells = static_cast<long>(m_cols) * m_rows;
    m_cellStart.assign(cells + 1, 0);
    m_cellItems.clear();
    if (cells == 0) {
        for (int j = 0; j < ns; ++j)
            if (m_static[j].everywhere) m_everywhereStatic.push_back(j);
        return;
    }

    // Which shapes go in: bounded dynamics not scanned everywhere, and
    // statics that reach the grid and are not too big for it.
    m_inGridDynamic.assign(nd, 1);
    m_inGridStatic.assign(ns, 0);
    m_dynamicCells.resize(nd);
    m_staticCells.resize(ns);
    for (int i : m_everywhereDynamic) m_inGridDynamic[i] = 0;
    for (int i = 0; i < nd; ++i) {
        CellBox& box = m_dynamicCells[i];
        if (m_inGridDynamic[i]) CellRange(m_dynamic[i], box.x0, box.y0, box.x1, box.y1);
    }
    for (int j = 0; j < ns; ++j) {
        CellBox& box = m_staticCells[j];
        if (m_static[j].everywhere) {
            m_everywhereStatic.push_back(j);
        } else if (CellRange(m_static[j], box.x0, box.y0, box.x1, box.y1)) {
            if (long(box.x1 - box.x0 + 1) * (box.y1 - box.y0 + 1) > kMaxStaticCells)
                m_everywhereStatic.push_back(j);
            else
                m_inGridStatic[j] = 1;
        }
    }

    auto forEachCell = [this](const CellBox& box, auto&& visit) {
        for (int y = box.y0; y <= box.y1; ++y)
            for (int x = box.x0; x <= box.x1; ++x) visit(static_cast<long>(y) * m_cols + x);
    };
    for (int i = 0; i < nd; ++i)
        if (m_inGridDynamic[i]) forEachCell(m_dynamicCells[i], [&](long c) { ++m_cellStart[c + 1]; });
    for (int j = 0; j < ns; ++j)
        if (m_inGridStatic[j]) forEachCell(m_staticCells[j], [&](long c) { ++m_cellStart[c + 1]; });
    for (long c = 0; c < cells; ++c) m_cellStart[c + 1] += m_cellStart[c];
    m_cellItems.resize(m_cellStart[cells]);
    std::vector<int>& fill = m_cellFill;
    fill.assign(m_cellStart.begin(), m_cellStart.end() - 1);
    for (int i = 0; i < nd; ++i)
        if (m_inGridDynamic[i]) forEachCell(m_dynamicCells[i], [&](long c) { m_cellItems[fill[c]++] = 2 * i; });
    for (int j = 0; j < ns; ++j)
        if (m_inGridStatic[j]) forEachCell(m_staticCells[j], [&](long c) { m_cellItems[fill[c]++] = 2 * j + 1; });
}

void BroadPhase::Query(int i)
{
    const int nd = static_cast<int>(m_dynamic.size());
    const int ns = static_cast<int>(m_static.size());
    const ShapeBounds& a = m_dynamic[i];
    auto mayMeet = [&a](const ShapeBounds& b) { return a.everywhere || b.everywhere || Overlap(a, b); };
    const std::size_t staticBegin = m_staticCandidates.size();
    const std::size_t dynamicBegin = m_dynamicCandidates.size();

    if (m_cols == 0 || !m_inGridDynamic[i]) {
        for (int j = 0; j < ns; ++j)
            if (mayMeet(m_static[j])) m_staticCandidates.push_back(j);
        for (int k = i + 1; k < nd; ++k)
            if (mayMeet(m_dynamic[k])) m_dynamicCandidates.push_back(k);
    } else {
        const int mark = i + 1;
        const CellBox& box = m_dynamicCells[i];
        for (int y = box.y0; y <= box.y1; ++y) {
            for (int x = box.x0; x <= box.x1; ++x) {
                const long c = static_cast<long>(y) * m_cols + x;
                for (int n = m_cellStart[c]; n < m_cellStart[c + 1]; ++n) {
                    const int code = m_cellItems[n];
                    const int index = code >> 1;
                    if (code & 1) {
                        if (m_seenStatic[index] == mark) continue;
                        m_seenStatic[index] = mark;
                        if (Overlap(a, m_static[index])) m_staticCandidates.push_back(index);
                    } else {
                        if (index <= i || m_seenDynamic[index] == mark) continue;
                        m_seenDynamic[index] = mark;
                        if (Overlap(a, m_dynamic[index])) m_dynamicCandidates.push_back(index);
                    }
                }
            }
        }
        for (int j : m_everywhereStatic)
            if (mayMeet(m_static[j])) m_staticCandidates.push_back(j);
        for (int k : m_everywhereDynamic)
            if (k > i && mayMeet(m_dynamic[k])) m_dynamicCandidates.push_back(k);
        std::sort(m_staticCandidates.begin() + staticBegin, m_staticCandidates.end());
        std::sort(m_dynamicCandidates.begin() + dynamicBegin, m_dynamicCandidates.end());
    }
    m_staticStart.push_back(static_cast<int>(m_staticCandidates.size()));
    m_dynamicStart.push_back(static_cast<int>(m_dynamicCandidates.size()));
}

}  // namespace ENGINE
