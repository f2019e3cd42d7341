#pragma once
// Marks an entity as a camera: the game view is seen through the last active
// entity whose camera is Main, with its zoom (half the view's height in world
// units) and cleared with its colour. Component type CAMERA.
#include "engine/ecs/Component.h"
#include "engine/ecs/Vector2D.h"

namespace ENGINE {

class ECSCamera : public Component {
public:
    ECSCamera() = default;

    bool IsMain() const { return m_main; }
    void SetMain(bool main) { m_main = main; }
    float GetZoom() const { return m_zoom; }
    void SetZoom(float zoom) { m_zoom = zoom; }
    // The clear colour (X red, Y green, Z blue); not bound for scripts.
    Vector2D GetColor() const { return m_color; }
    void SetColor(const Vector2D& color) { m_color = color; }

    // Zoom 1.0 (not the constructor's 5.0), the default colour, not Main.
    void Reset() override;
    // The Main flag is not stored.
    void _Serialize(JsonWriter& writer) const override;

private:
    void _Read(const Json::Value* entityObject, bool fromPrefab) override;

    // The members of "CAMERA", in written order.
    static const Json::FieldTable<ECSCamera, 2> kFields;

    bool m_main = false;
    float m_zoom = 5.0f;
    Vector2D m_color{0.2f, 0.3f, 0.3f};
};

}  // namespace ENGINE
