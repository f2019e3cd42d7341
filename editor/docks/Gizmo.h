#pragma once
// The scene view's transform gizmo: translate arrows, a rotate ring or scale
// handles on one entity, drawn with the GUI's draw list over the scene image.
// It edits its own copy of the transform as plain components (position x, y,
// rotation z in degrees, scale x, y), never a matrix: a matrix decomposition
// would give back only positive scales, and a sprite mirrored by a negative
// scale would come back turned upside down.
#include <glm/mat4x4.hpp>

struct ImDrawList;

namespace ENGINE {

struct GizmoValue {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;  // degrees about z
    float scaleX = 0.0f;
    float scaleY = 0.0f;
};

// Where the gizmo draws: the scene image's rectangle in display pixels.
struct GizmoRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

enum class GizmoOperation { Translate = 0, Rotate = 1, Scale = 2 };

// The part under the pointer or being dragged.
enum class GizmoHandle { None, AxisX, AxisY, Centre, Ring };

// Sizes on screen, in pixels.
inline constexpr float kGizmoArrowLength = 60.0f;
inline constexpr float kGizmoRingRadius = 50.0f;
inline constexpr float kGizmoGrab = 7.0f;  // how near the pointer must be to grab a handle

class Gizmo {
public:
    // One frame: finds the handle under the pointer, starts a drag on a press
    // over a handle, moves value while the button stays down (the movement of
    // the frame the button is let go included), and draws into drawList.
    // viewProjection maps the world to the image, as the scene view's camera
    // draws it; pointer motion goes back to world units through its inverse, so
    // pan and zoom are respected. The input is the current GUI frame's. mayStart:
    // whether a press here may start a drag (the pointer is over this image).
    void Manipulate(const glm::mat4& viewProjection, const GizmoRect& rect, GizmoOperation operation, GizmoValue& value,
                    ImDrawList* drawList, bool mayStart);

    bool IsDragging() const { return m_active != GizmoHandle::None; }
    GizmoHandle Hovered() const { return m_hovered; }
    // Ends a drag at once (the entity it worked on went away).
    void Cancel() { m_active = GizmoHandle::None; }

    // The world point (x, y) on the display, through viewProjection onto rect.
    static void WorldToScreen(const glm::mat4& viewProjection, const GizmoRect& rect, float x, float y, float& sx,
                              float& sy);

private:
    // Where the handles stand this frame and where the pointer is.
    struct Frame;

    // The widget's behaviour apart from its drawing: the handle under the
    // pointer, a drag's start, one frame of a drag, and the picture.
    GizmoHandle HitTest(const Frame& frame, GizmoOperation operation) const;
    void BeginDrag(const Frame& frame, GizmoOperation operation, const GizmoValue& value);
    void Drag(const Frame& frame, GizmoValue& value);
    void Draw(const Frame& frame, GizmoOperation operation, const GizmoValue& value, ImDrawList* drawList) const;

    GizmoHandle m_active = GizmoHandle::None;
    GizmoHandle m_hovered = GizmoHandle::None;
    GizmoOperation m_operation = GizmoOperation::Translate;
    GizmoValue m_start;     // the value when the drag began
    float m_pressX = 0.0f;  // the pointer when the drag began
    float m_pressY = 0.0f;
    float m_lastAngle = 0.0f;  // the ring's pointer angle last frame (radians, world)
    float m_sweep = 0.0f;      // the angle swept since the press (radians)
};

}  // namespace ENGINE
