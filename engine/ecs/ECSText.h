#pragma once
// A line of text drawn at the entity's transform position, over all sprites,
// in a size and a colour. Component type TEXTING.
#include <string>

#include "engine/ecs/Component.h"
#include "engine/ecs/Vector2D.h"

namespace ENGINE {

class ECSText : public Component {
public:
    ECSText() = default;

    std::string GetInput() const { return m_text; }
    void SetInput(std::string text) { m_text = std::move(text); }
    float GetSize() const { return m_size; }
    void SetSize(float size) { m_size = size; }
    Vector2D GetColor() const { return m_color; }  // X red, Y green, Z blue
    void SetColor(const Vector2D& color) { m_color = color; }

    // Text " " and size 10.0 (the constructor gives one NUL character and 1.0).
    void Reset() override;
    // "TEXT_INPUT" holds the text up to its first NUL character.
    void _Serialize(JsonWriter& writer) const override;

private:
    void _Read(const Json::Value* entityObject, bool fromPrefab) override;

    // The members of "TEXTING", in written order.
    static const Json::FieldTable<ECSText, 3> kFields;

    std::string m_text = std::string(1, '\0');
    float m_size = 1.0f;
    Vector2D m_color{1.0f, 1.0f, 1.0f};
};

}  // namespace ENGINE
