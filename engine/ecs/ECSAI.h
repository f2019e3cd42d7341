#pragma once
// The marker the AI system attaches to every active entity tagged "Enemy". It
// has no behaviour and no JSON members, so it is never restored from a file.
// Component type AI.
#include "engine/ecs/Component.h"

namespace ENGINE {

class ECSAI : public Component {
public:
    ECSAI() = default;

    float GetValue() const { return m_value; }
    void SetValue(float value) { m_value = value; }  // the AI system sets 0 when attaching

    void Reset() override {}
    void _Serialize(JsonWriter&) const override {}

private:
    void _Read(const Json::Value*, bool) override {}

    float m_value = 0.0f;
};

}  // namespace ENGINE
