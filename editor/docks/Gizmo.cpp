#include "editor/docks/Gizmo.h"

#include <imgui.h>

#include <cmath>

#include "engine/ecs/Vector2D.h"

namespace ENGINE {

namespace {

constexpr float kCentreHalf = 6.0f;       // half the side of the centre square
constexpr float kScaleHandleHalf = 5.0f;  // half the side of a scale handle
constexpr float kPixelsPerUniformScale = 100.0f;

const ImU32 kColourX = IM_COL32(230, 50, 50, 255);
const ImU32 kColourY = IM_COL32(50, 200, 70, 255);
const ImU32 kColourCentre = IM_COL32(240, 240, 240, 255);
const ImU32 kColourRing = IM_COL32(60, 120, 240, 255);
const ImU32 kColourHot = IM_COL32(255, 220, 40, 255);

struct Vec {
    float x = 0.0f;
    float y = 0.0f;
};

Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(Vec a, float s) { return {a.x * s, a.y * s}; }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
float Length(Vec a) { return std::sqrt(Dot(a, a)); }

// The camera's view-projection restricted to the plane z = 0 and to
// directions: world vectors to display pixels and back. An orthographic
// camera makes this the whole mapping up to the offset.
struct PlaneMapping {
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;  // world -> pixels: (a x + b y, c x + d y)

    PlaneMapping(const glm::mat4& vp, const GizmoRect& rect)
    {
        const float halfW = rect.width / 2.0f;
        const float halfH = rect.height / 2.0f;
        a = vp[0][0] * halfW;
        b = vp[1][0] * halfW;
        c = -vp[0][1] * halfH;  // the image's rows go down, normalised y goes up
        d = -vp[1][1] * halfH;
    }
    Vec ToPixels(Vec world) const { return {a * world.x + b * world.y, c * world.x + d * world.y}; }
    // Pixels back to world units; nothing for a mapping that flattens the plane.
    Vec ToWorld(Vec pixels) const
    {
        const float det = a * d - b * c;
        if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det)) return {};
        return {(d * pixels.x - b * pixels.y) / det, (-c * pixels.x + a * pixels.y) / det};
    }
    // The display direction of a world direction (unit length); x for none.
    Vec Direction(Vec world) const
    {
        const Vec pixels = ToPixels(world);
        const float length = Length(pixels);
        if (!(length > 1e-6f) || !std::isfinite(length)) return {1.0f, 0.0f};
        return pixels * (1.0f / length);
    }
};

float DistanceToSegment(Vec p, Vec a, Vec b)
{
    const Vec ab = b - a;
    const float lengthSq = Dot(ab, ab);
    float t = lengthSq > 0.0f ? Dot(p - a, ab) / lengthSq : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return Length(p - (a + ab * t));
}

bool InSquare(Vec p, Vec centre, float half)
{
    return std::fabs(p.x - centre.x) <= half && std::fabs(p.y - centre.y) <= half;
}

ImVec2 Im(Vec v) { return ImVec2(v.x, v.y); }

// Wraps an angle step into (-pi, pi], so a sweep past the half turn keeps counting.
float WrapStep(float step)
{
    while (step > kPi) step -= 2.0f * kPi;
    while (step <= -kPi) step += 2.0f * kPi;
    return step;
}

}  // namespace

void Gizmo::WorldToScreen(const glm::mat4& vp, const GizmoRect& rect, float x, float y, float& sx, float& sy)
{
    const glm::vec4 clip = vp * glm::vec4(x, y, 0.0f, 1.0f);
    const float w = clip.w != 0.0f ? clip.w : 1.0f;
    sx = rect.x + (clip.x / w + 1.0f) / 2.0f * rect.width;
    sy = rect.y + (1.0f - clip.y / w) / 2.0f * rect.height;
}

// The handles stand where the value was when the frame began (where it was
// at the press, during a drag); the pointer is this GUI frame's.
struct Gizmo::Frame {
    Frame(const glm::mat4& vp, const GizmoRect& area, const GizmoValue& at)
        : viewProjection(vp), rect(area), mapping(vp, area)
    {
        const float radians = at.rotation * kDegreesToRadians;
        axisX = {std::cos(radians), std::sin(radians)};
        axisY = {-std::sin(radians), std::cos(radians)};
        screenX = mapping.Direction(axisX);
        screenY = mapping.Direction(axisY);
        WorldToScreen(vp, area, at.x, at.y, centre.x, centre.y);
        const ImGuiIO& io = ImGui::GetIO();
        pointerValid = ImGui::IsMousePosValid(&io.MousePos);
        pointer = {io.MousePos.x, io.MousePos.y};
    }
    // The angle of a display point about the centre, in the world (radians).
    float RingAngle(Vec at) const
    {
        const Vec world = mapping.ToWorld(at - centre);
        return std::atan2(world.y, world.x);
    }

    glm::mat4 viewProjection;
    GizmoRect rect;
    PlaneMapping mapping;
    Vec axisX, axisY;      // the entity's axes in the world
    Vec screenX, screenY;  // the same on the display, unit length
    Vec centre;            // on the display
    Vec pointer;
    bool pointerValid = false;
};

void Gizmo::Manipulate(const glm::mat4& viewProjection, const GizmoRect& rect, GizmoOperation operation,
                       GizmoValue& value, ImDrawList* drawList, bool mayStart)
{
    // A drag keeps the operation it began with, and its handles stay where they began.
    const bool dragging = m_active != GizmoHandle::None;
    if (dragging) operation = m_operation;
    const Frame frame(viewProjection, rect, dragging ? m_start : value);

    if (dragging) {
        if (frame.pointerValid) Drag(frame, value);
        if (!ImGui::GetIO().MouseDown[0]) m_active = GizmoHandle::None;
    }

    // The handle under the pointer (the one dragged, during a drag).
    m_hovered = m_active;
    if (m_active == GizmoHandle::None && frame.pointerValid) {
        m_hovered = HitTest(frame, operation);
        if (m_hovered != GizmoHandle::None && mayStart && ImGui::IsMouseClicked(0)) BeginDrag(frame, operation, value);
    }

    if (drawList) Draw(frame, operation, value, drawList);
}

GizmoHandle Gizmo::HitTest(const Frame& frame, GizmoOperation operation) const
{
    const Vec pointer = frame.pointer;
    const Vec centre = frame.centre;
    const Vec endX = centre + frame.screenX * kGizmoArrowLength;
    const Vec endY = centre + frame.screenY * kGizmoArrowLength;
    switch (operation) {
    case GizmoOperation::Translate:
        if (InSquare(pointer, centre, kGizmoGrab)) return GizmoHandle::Centre;
        if (DistanceToSegment(pointer, centre, endX) <= kGizmoGrab) return GizmoHandle::AxisX;
        if (DistanceToSegment(pointer, centre, endY) <= kGizmoGrab) return GizmoHandle::AxisY;
        break;
    case GizmoOperation::Rotate:
        if (std::fabs(Length(pointer - centre) - kGizmoRingRadius) <= kGizmoGrab) return GizmoHandle::Ring;
        break;
    case GizmoOperation::Scale:
        if (InSquare(pointer, centre, kGizmoGrab)) return GizmoHandle::Centre;
        if (Length(pointer - endX) <= kGizmoGrab) return GizmoHandle::AxisX;
        if (Length(pointer - endY) <= kGizmoGrab) return GizmoHandle::AxisY;
        break;
    }
    return GizmoHandle::None;
}

void Gizmo::BeginDrag(const Frame& frame, GizmoOperation operation, const GizmoValue& value)
{
    m_active = m_hovered;
    m_operation = operation;
    m_start = value;
    m_pressX = frame.pointer.x;
    m_pressY = frame.pointer.y;
    m_sweep = 0.0f;
    m_lastAngle = frame.RingAngle(frame.pointer);
}

// Every frame of a drag starts again from the value at the press, so the
// result depends on the pointer alone (the ring's sweep aside, which counts turns).
void Gizmo::Drag(const Frame& frame, GizmoValue& value)
{
    const Vec pointer = frame.pointer;
    const Vec press{m_pressX, m_pressY};
    const Vec moved = pointer - press;
    value = m_start;
    switch (m_operation) {
    case GizmoOperation::Translate: {
        const Vec world = frame.mapping.ToWorld(moved);
        if (m_active == GizmoHandle::Centre) {
            value.x = m_start.x + world.x;
            value.y = m_start.y + world.y;
        } else {
            const Vec axis = m_active == GizmoHandle::AxisX ? frame.axisX : frame.axisY;
            const float along = Dot(world, axis);
            value.x = m_start.x + along * axis.x;
            value.y = m_start.y + along * axis.y;
        }
        break;
    }
    case GizmoOperation::Rotate: {
        const float angle = frame.RingAngle(pointer);
        m_sweep += WrapStep(angle - m_lastAngle);
        m_lastAngle = angle;
        value.rotation = m_start.rotation + m_sweep / kDegreesToRadians;
        break;
    }
    case GizmoOperation::Scale:
        if (m_active == GizmoHandle::Centre) {
            const float factor = 1.0f + (moved.x - moved.y) / kPixelsPerUniformScale;
            value.scaleX = m_start.scaleX * factor;
            value.scaleY = m_start.scaleY * factor;
        } else {
            const Vec axis = m_active == GizmoHandle::AxisX ? frame.screenX : frame.screenY;
            const float from = Dot(press - frame.centre, axis);
            const float factor = std::fabs(from) > 1.0f ? Dot(pointer - frame.centre, axis) / from : 1.0f;
            if (m_active == GizmoHandle::AxisX)
                value.scaleX = m_start.scaleX * factor;
            else
                value.scaleY = m_start.scaleY * factor;
        }
        break;
    }
}

// Drawn where the value now is, so the gizmo follows its own drag.
void Gizmo::Draw(const Frame& frame, GizmoOperation operation, const GizmoValue& value, ImDrawList* drawList) const
{
    const GizmoRect& rect = frame.rect;
    const Vec screenX = frame.screenX;
    const Vec screenY = frame.screenY;
    Vec shown;
    WorldToScreen(frame.viewProjection, rect, value.x, value.y, shown.x, shown.y);
    const auto colour = [&](GizmoHandle handle, ImU32 plain) { return m_hovered == handle ? kColourHot : plain; };
    drawList->PushClipRect(ImVec2(rect.x, rect.y), ImVec2(rect.x + rect.width, rect.y + rect.height), true);
    const Vec endX = shown + screenX * kGizmoArrowLength;
    const Vec endY = shown + screenY * kGizmoArrowLength;
    const Vec half{kCentreHalf, kCentreHalf};
    switch (operation) {
    case GizmoOperation::Translate: {
        const auto arrow = [&](Vec end, Vec direction, ImU32 c) {
            const Vec side{-direction.y, direction.x};
            const Vec base = end - direction * 12.0f;
            drawList->AddLine(Im(shown + direction * kCentreHalf), Im(base), c, 3.0f);
            drawList->AddTriangleFilled(Im(end), Im(base + side * 6.0f), Im(base - side * 6.0f), c);
        };
        arrow(endX, screenX, colour(GizmoHandle::AxisX, kColourX));
        arrow(endY, screenY, colour(GizmoHandle::AxisY, kColourY));
        // Hollow, so the sprite under the centre stays visible.
        drawList->AddRect(Im(shown - half), Im(shown + half), colour(GizmoHandle::Centre, kColourCentre), 0.0f, 0,
                          2.0f);
        break;
    }
    case GizmoOperation::Rotate:
        drawList->AddCircle(Im(shown), kGizmoRingRadius, colour(GizmoHandle::Ring, kColourRing), 48, 3.0f);
        break;
    case GizmoOperation::Scale: {
        const Vec handle{kScaleHandleHalf, kScaleHandleHalf};
        drawList->AddLine(Im(shown + screenX * kCentreHalf), Im(endX), kColourX, 2.0f);
        drawList->AddLine(Im(shown + screenY * kCentreHalf), Im(endY), kColourY, 2.0f);
        drawList->AddRectFilled(Im(endX - handle), Im(endX + handle), colour(GizmoHandle::AxisX, kColourX));
        drawList->AddRectFilled(Im(endY - handle), Im(endY + handle), colour(GizmoHandle::AxisY, kColourY));
        drawList->AddRect(Im(shown - half), Im(shown + half), colour(GizmoHandle::Centre, kColourCentre), 0.0f, 0,
                          2.0f);
        break;
    }
    }
    drawList->PopClipRect();
}

}  // namespace ENGINE
