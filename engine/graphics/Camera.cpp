/*
 * Builds the orthographic matrices that sprites are drawn with and steers the scene-view camera
 * from the keyboard. Setters store position and rotation only; RecalculateViewMatrix turns them
 * into the view and the combined matrix. CameraController keeps its own position and zoom and
 * pushes them into its camera once per update, projection first, then position, then view.
 */
#include "engine/graphics/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/CoreEngine.h"
#include "engine/core/EditorInterface.h"
#include "engine/ecs/Vector2D.h"
#include "engine/input/ControlScheme.h"
#include "engine/input/InputSystem.h"

namespace ENGINE {

namespace {

// A key counts from the second frame it is down, so a press seen in one frame only does nothing.
bool Held(const std::uint8_t* keyTables, int vk)
{
    return (keyTables[vk] & 0x80) != 0 && (keyTables[vk + InputSystem::KeyCount] & 0x80) != 0;
}

}  // namespace

glm::mat4 OrthographicCamera::Projection(float left, float right, float top, float bottom)
{
    // glm's "top" is the bound mapped to the upper edge: ours is the smaller y.
    return glm::ortho(left, right, bottom, top, -1.0f, 1.0f);
}

OrthographicCamera::OrthographicCamera(float left, float right, float top, float bottom)
    : m_left(left),
      m_right(right),
      m_top(top),
      m_bottom(bottom),
      m_projection(Projection(left, right, top, bottom)),
      m_view(1.0f)
{
    m_viewProjection = m_projection * m_view;
}

void OrthographicCamera::SetProjection(float left, float right, float top, float bottom)
{
    m_projection = Projection(left, right, top, bottom);
    m_view = glm::mat4(1.0f);
    // With an identity view the product is the projection alone.
    m_viewProjection = m_projection;
}

void OrthographicCamera::SetPosition(float x, float y, float z)
{
    m_positionX = x;
    m_positionY = y;
    m_positionZ = z;
}

void OrthographicCamera::RecalculateViewMatrix()
{
    const glm::mat4 placement =
        glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(m_positionX, m_positionY, m_positionZ)),
                    m_rotation * kDegreesToRadians, glm::vec3(0.0f, 0.0f, 1.0f));
    // The world moves opposite to the camera: at x = 3 without rotation, a point at x = 3 lands at
    // view x = 0.
    m_view = glm::inverse(placement);
    m_viewProjection = m_projection * m_view;
}

CameraController::CameraController() : m_camera(-kAspectRatio, kAspectRatio, -1.0f, 1.0f) {}

// Reaches the camera only at the next Update that finds Ctrl held.
void CameraController::SetPosition(float x, float y, float z)
{
    m_positionX = x;
    m_positionY = y;
    m_positionZ = z;
}

void CameraController::Update()
{
    // Ctrl with a letter typed into an editor field (Ctrl+A selects all) is the
    // field's, not the camera's.
    const EditorInterface* editor = CoreEngine::GetEngine()->m_editor.get();
    if (editor && editor->TextFieldHasKeyboard()) return;
    Update(InputSystem::GetInstance()->GetKeyState());
}

void CameraController::Update(const std::uint8_t* keys)
{
    // Ctrl with a letter: letters are their own virtual-key codes.
    if (!Held(keys, VK::Control)) return;

    // Up is minus because y grows downwards; W wins when S is held too.
    if (Held(keys, 'W'))
        m_positionY -= m_moveSpeed;
    else if (Held(keys, 'S'))
        m_positionY += m_moveSpeed;

    if (Held(keys, 'A'))
        m_positionX -= m_moveSpeed;
    else if (Held(keys, 'D'))
        m_positionX += m_moveSpeed;

    if (Held(keys, 'E')) {
        // From 1.0 one step gives 0.5, where the test fails and zooming in stops.
        if (m_zoom > 0.5f) m_zoom -= m_zoomStep;
        m_camera.SetProjection(-m_zoom * m_aspectRatio, m_zoom * m_aspectRatio, -m_zoom, m_zoom);
    } else if (Held(keys, 'Q')) {
        m_zoom += m_zoomStep;
        m_camera.SetProjection(-m_zoom * m_aspectRatio, m_zoom * m_aspectRatio, -m_zoom, m_zoom);
    }

    // Needed after a zoom as well, since SetProjection has reset the view to the identity.
    m_camera.SetPosition(m_positionX, m_positionY, m_positionZ);
    m_camera.RecalculateViewMatrix();
}

}  // namespace ENGINE
