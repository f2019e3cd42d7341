#pragma once
// The cameras: an orthographic camera (the game camera, rebuilt every frame from
// the main camera entity) and the editor's scene-view camera, moved with the
// keyboard while Ctrl is held. World y grows downwards: every projection maps
// its "top" bound, the smaller y, to the upper edge of the view.
#include <cstdint>
#include <glm/mat4x4.hpp>

namespace ENGINE {

// Width over height of every view.
inline constexpr float kAspectRatio = 1.7777778f;

class OrthographicCamera {
public:
    OrthographicCamera(float left, float right, float top, float bottom);

    // New projection; the view goes back to the identity until the next
    // RecalculateViewMatrix.
    void SetProjection(float left, float right, float top, float bottom);
    // view = inverse(translate(position) x rotate(rotation about z)).
    void RecalculateViewMatrix();

    void SetPosition(float x, float y, float z);
    void SetRotation(float degrees) { m_rotation = degrees; }
    float GetPositionX() const { return m_positionX; }
    float GetPositionY() const { return m_positionY; }
    float GetPositionZ() const { return m_positionZ; }
    float GetRotation() const { return m_rotation; }

    const glm::mat4& GetViewProjection() const { return m_viewProjection; }
    const glm::mat4& GetProjection() const { return m_projection; }
    const glm::mat4& GetView() const { return m_view; }

    // The bounds given at construction (later projections leave them).
    float GetLeft() const { return m_left; }
    float GetRight() const { return m_right; }
    float GetTop() const { return m_top; }
    float GetBottom() const { return m_bottom; }

    // The projection for these bounds, z from -1 (near) to 1 (far).
    static glm::mat4 Projection(float left, float right, float top, float bottom);

private:
    float m_left;
    float m_right;
    float m_top;
    float m_bottom;
    float m_positionX = 0.0f;
    float m_positionY = 0.0f;
    float m_positionZ = 0.0f;
    float m_rotation = 0.0f;  // degrees about z
    glm::mat4 m_viewProjection;
    glm::mat4 m_projection;
    glm::mat4 m_view;
};

// The editor's scene-view camera: Ctrl+W/S/A/D move it, Ctrl+E/Q zoom in and out.
class CameraController {
public:
    CameraController();

    // One frame of keyboard control from the InputSystem's key tables; nothing
    // while an editor text field has the keyboard.
    void Update();
    // The same from a pair of 256-byte key tables back to back (this frame's,
    // then the previous frame's; bit 7 = down): a key is held when down in both.
    void Update(const std::uint8_t* keyTables);

    OrthographicCamera& GetCamera() { return m_camera; }
    const OrthographicCamera& GetCamera() const { return m_camera; }
    float GetZoom() const { return m_zoom; }
    void SetZoom(float zoom) { m_zoom = zoom; }
    float GetPositionX() const { return m_positionX; }
    float GetPositionY() const { return m_positionY; }
    void SetPosition(float x, float y, float z);

private:
    float m_aspectRatio = kAspectRatio;
    float m_zoom = 1.0f;
    OrthographicCamera m_camera;
    float m_positionX = 0.0f;
    float m_positionY = 0.0f;
    float m_positionZ = 0.0f;
    float m_moveSpeed = 0.1f;  // world units per frame
    float m_zoomStep = 0.5f;
};

}  // namespace ENGINE
